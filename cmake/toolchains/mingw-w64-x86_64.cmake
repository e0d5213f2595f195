# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (posix thread model, which gives
# std::thread and std::mutex through winpthread).
#
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake
#
# Needs: g++-mingw-w64-x86-64-posix (tools/build-mingw-deps.sh installs it when missing).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)
set(CMAKE_AR ${MINGW_TRIPLET}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${MINGW_TRIPLET}-ranlib CACHE FILEPATH "")

# Target headers, libraries and CMake packages come from the MinGW sysroot only, so a Linux build of
# a library is never linked by mistake; build tools run on the host.
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The one exception is JUCE: its CMake package holds module sources and the host's juceaide, nothing
# built for a target. Debian keeps it in the host's multiarch folder.
if(NOT JUCE_DIR AND CMAKE_HOST_UNIX)
    file(GLOB _juce_configs /usr/lib/*/cmake/JUCE-*/JUCEConfig.cmake)
    if(_juce_configs)
        list(GET _juce_configs 0 _juce_config)
        get_filename_component(_juce_dir "${_juce_config}" DIRECTORY)
        set(JUCE_DIR "${_juce_dir}" CACHE PATH "Folder of JUCE's CMake package")
    endif()
    unset(_juce_configs)
    unset(_juce_config)
    unset(_juce_dir)
endif()

# Link the compiler runtime (libgcc, libstdc++) and winpthread statically, so that a module or
# program imports only DLLs that every Windows installation has. -static also makes the linker pick
# the static zlib over its import library.
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
endforeach()
