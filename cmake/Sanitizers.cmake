# Instrumented builds, each in its own build directory:
#   -DTINDRA_SANITIZE=address,undefined   every target (our code and the JUCE modules compiled into it)
#                                        is built with these sanitizers; any report aborts the program.
#   -DTINDRA_FUZZ=ON                      adds libFuzzer coverage to every target and builds the fuzz
#                                        targets in tests/fuzz (clang only; use it with TINDRA_SANITIZE).
# A plug-in module cannot carry the sanitizer runtime, so these builds leave the VST3 out of "all" and do
# not build the VST3 host tests.

set(TINDRA_SANITIZE "" CACHE STRING "Sanitizers for the whole build, for example address,undefined")
option(TINDRA_FUZZ "Build the libFuzzer targets (clang)" OFF)

if(TINDRA_SANITIZE)
    add_compile_options(-fsanitize=${TINDRA_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${TINDRA_SANITIZE})
endif()

if(TINDRA_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "TINDRA_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++ "
                            "-DCMAKE_C_COMPILER=clang")
    endif()
    if(NOT TINDRA_SANITIZE)
        message(FATAL_ERROR "TINDRA_FUZZ is meant to run with sanitizers: add -DTINDRA_SANITIZE=address,undefined")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(TINDRA_SANITIZE OR TINDRA_FUZZ)
    set(TINDRA_INSTRUMENTED ON)
else()
    set(TINDRA_INSTRUMENTED OFF)
endif()
