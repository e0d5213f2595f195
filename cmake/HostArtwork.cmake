# The artwork generator for a cross build: a program for the build machine, made available as the imported
# executable TindraArtwork that tindra_generate_artwork runs (CMake runs imported programs directly, never
# through the cross build's emulator).
#
# TINDRA_ARTWORK_EXECUTABLE: a TindraArtwork already built for the build machine, for example the native
# build's build/resources/artwork/TindraArtwork_artefacts/Release/TindraArtwork (CI reuses it). When it is
# empty, resources/artwork is built here as a project of its own with the build machine's compiler, in
# <build dir>/artwork-host; its own build checks the generator's sources on every build.

set(TINDRA_ARTWORK_EXECUTABLE "" CACHE FILEPATH
    "TindraArtwork built for the build machine (cross builds only)")

add_executable(TindraArtwork IMPORTED GLOBAL)

if(TINDRA_ARTWORK_EXECUTABLE)
    if(NOT EXISTS "${TINDRA_ARTWORK_EXECUTABLE}")
        message(FATAL_ERROR "TINDRA_ARTWORK_EXECUTABLE: ${TINDRA_ARTWORK_EXECUTABLE} does not exist")
    endif()
    set_target_properties(TindraArtwork PROPERTIES IMPORTED_LOCATION "${TINDRA_ARTWORK_EXECUTABLE}")
    return()
endif()

include(ExternalProject)

set(_host_artwork_dir "${CMAKE_BINARY_DIR}/artwork-host")
set(_host_artwork_exe "${_host_artwork_dir}/TindraArtwork_artefacts/Release/TindraArtwork")

# No toolchain file and no compiler of the cross build are passed on, so the sub-build uses the build
# machine's own compiler and JUCE package.
ExternalProject_Add(TindraArtworkHost
    SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/../resources/artwork"
    BINARY_DIR "${_host_artwork_dir}"
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
               -DTINDRA_WARNINGS_AS_ERRORS=${TINDRA_WARNINGS_AS_ERRORS}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS "${_host_artwork_exe}")

set_target_properties(TindraArtwork PROPERTIES IMPORTED_LOCATION "${_host_artwork_exe}")
add_dependencies(TindraArtwork TindraArtworkHost)

unset(_host_artwork_dir)
unset(_host_artwork_exe)
