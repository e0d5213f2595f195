# The project's own warning set: JUCE's recommended warnings, and with TINDRA_WARNINGS_AS_ERRORS (CI turns it
# on) every warning fails the build. It applies to the project's sources only: JUCE's module sources, which
# JUCE compiles into the same targets, keep JUCE's own flags.
option(TINDRA_WARNINGS_AS_ERRORS "Fail the build on a warning in the project's own sources" OFF)

set(TINDRA_WARNING_FLAGS "$<TARGET_PROPERTY:juce::juce_recommended_warning_flags,INTERFACE_COMPILE_OPTIONS>")
if(TINDRA_WARNINGS_AS_ERRORS)
    list(APPEND TINDRA_WARNING_FLAGS "$<IF:$<CXX_COMPILER_ID:MSVC>,/WX,-Werror>")
endif()

# For targets that compile nothing but the project's own sources (tests, tools, benchmarks).
if(NOT TARGET TindraWarnings)
    add_library(TindraWarnings INTERFACE)
    target_compile_options(TindraWarnings INTERFACE ${TINDRA_WARNING_FLAGS})
endif()

# Adds the project's own sources to a target with the project's warning set. JUCE's module sources, compiled
# into the same target, keep JUCE's own flags.
function(tindra_add_sources target)
    target_sources(${target} PRIVATE ${ARGN})
    foreach(source IN LISTS ARGN)
        if(source MATCHES "\\.cpp$")
            set_property(SOURCE ${source} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS
                                                                                 "${TINDRA_WARNING_FLAGS}")
        endif()
    endforeach()
endfunction()
