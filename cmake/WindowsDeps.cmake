# What JUCE targets need when Debian's JUCE is built for Windows with MinGW-w64.
#
# Include after find_package(JUCE) and before the first JUCE target is made. It does nothing for
# other platforms or compilers, so native MSVC builds (with JUCE's own bundled libraries) are
# unaffected.
#
# Debian's JUCE is de-vendored: juce_core.h forces the bundled zlib, libpng and libjpeg off, and its
# CMake wires the system libraries only for Linux. For Windows, the static libraries come from
# tools/build-mingw-deps.sh (libpng, libjpeg-turbo) and libz-mingw-w64-dev (zlib), and are attached
# to the JUCE module targets here, so every target that uses juce_core or juce_graphics gets them.
#
# It also points find_package(GTest) at the MinGW GoogleTest in the same prefix, and runs
# cross-built programs (ctest, gtest_discover_tests) through tools/run-under-wine.sh.
#
# Nothing else of JUCE needs help: Debian's JUCE package imports a prebuilt juceaide for the build
# machine, JUCE's own architecture probe gives x86_64 (so the module goes to Contents/x86_64-win), and
# every target that uses juce_gui_basics already gets -Wa,-mbig-obj (a target without it that fails
# with "too many sections" needs that flag). MinGW builds of JUCE draw text with GDI instead of
# DirectWrite (JUCE's own #warning says so): accepted.
#
# WINDOWS_DEPS_PREFIX: prefix filled by tools/build-mingw-deps.sh (default: <build dir>/deps).

if(NOT (CMAKE_SYSTEM_NAME STREQUAL "Windows" AND MINGW))
    return()
endif()

if(NOT TARGET juce_core OR NOT TARGET juce_graphics)
    message(FATAL_ERROR "WindowsDeps.cmake: call find_package(JUCE CONFIG REQUIRED) first")
endif()

# Debian has no MinGW builds of FLAC or Ogg Vorbis, and the bundled copies are forced off.
target_compile_definitions(juce_audio_formats INTERFACE JUCE_USE_FLAC=0 JUCE_USE_OGGVORBIS=0)

# Only a de-vendored JUCE needs the external image libraries; an upstream JUCE compiles its own.
file(STRINGS "${JUCE_MODULES_DIR}/juce_core/juce_core.h" _juce_devendored
     REGEX "^#define JUCE_INCLUDE_PNGLIB_CODE 0")

set(WINDOWS_DEPS_PREFIX "${CMAKE_BINARY_DIR}/deps"
    CACHE PATH "Prefix with the MinGW builds of libpng, libjpeg-turbo and GoogleTest (tools/build-mingw-deps.sh)")

if(_juce_devendored)
    foreach(_lib libpng16.a libjpeg.a)
        if(NOT EXISTS "${WINDOWS_DEPS_PREFIX}/lib/${_lib}")
            message(FATAL_ERROR
                "${WINDOWS_DEPS_PREFIX}/lib/${_lib} is missing. Run first:\n"
                "  tools/build-mingw-deps.sh ${WINDOWS_DEPS_PREFIX}")
        endif()
    endforeach()

    # libz.a by name: the import library beside it would make the module need zlib1.dll.
    find_library(WINDOWS_ZLIB_STATIC NAMES libz.a REQUIRED
                 DOC "Static zlib for MinGW (libz-mingw-w64-dev)")
    find_path(WINDOWS_ZLIB_INCLUDE_DIR zlib.h REQUIRED)

    add_library(windows_zlib STATIC IMPORTED GLOBAL)
    set_target_properties(windows_zlib PROPERTIES
        IMPORTED_LOCATION "${WINDOWS_ZLIB_STATIC}"
        INTERFACE_INCLUDE_DIRECTORIES "${WINDOWS_ZLIB_INCLUDE_DIR}")

    add_library(windows_png STATIC IMPORTED GLOBAL)
    set_target_properties(windows_png PROPERTIES
        IMPORTED_LOCATION "${WINDOWS_DEPS_PREFIX}/lib/libpng16.a"
        INTERFACE_INCLUDE_DIRECTORIES "${WINDOWS_DEPS_PREFIX}/include"
        INTERFACE_LINK_LIBRARIES windows_zlib)

    add_library(windows_jpeg STATIC IMPORTED GLOBAL)
    set_target_properties(windows_jpeg PROPERTIES
        IMPORTED_LOCATION "${WINDOWS_DEPS_PREFIX}/lib/libjpeg.a"
        INTERFACE_INCLUDE_DIRECTORIES "${WINDOWS_DEPS_PREFIX}/include")

    target_link_libraries(juce_core INTERFACE windows_zlib)
    target_link_libraries(juce_graphics INTERFACE windows_png windows_jpeg)
endif()
unset(_juce_devendored)

if(NOT GTest_DIR AND EXISTS "${WINDOWS_DEPS_PREFIX}/lib/cmake/GTest/GTestConfig.cmake")
    set(GTest_DIR "${WINDOWS_DEPS_PREFIX}/lib/cmake/GTest" CACHE PATH "MinGW GoogleTest package")
endif()

# Cross-built programs run through Wine, so add_test() and gtest_discover_tests() with a target work.
# All runs share one Wine prefix in the build folder, booted by the first one.
if(CMAKE_CROSSCOMPILING AND CMAKE_HOST_UNIX AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    get_filename_component(_wine_runner "${CMAKE_CURRENT_LIST_DIR}/../tools/run-under-wine.sh" ABSOLUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        "${CMAKE_COMMAND};-E;env;WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix;${_wine_runner}")
    unset(_wine_runner)
endif()
