# Adds the project's own sources to a target with the full warning set. JUCE's module sources, compiled
# into the same target, keep JUCE's own flags.
function(tindra_add_sources target)
    target_sources(${target} PRIVATE ${ARGN})
    set(warnings "$<TARGET_PROPERTY:juce::juce_recommended_warning_flags,INTERFACE_COMPILE_OPTIONS>")
    foreach(source IN LISTS ARGN)
        if(source MATCHES "\\.cpp$")
            set_property(SOURCE ${source} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS "${warnings}")
        endif()
    endforeach()
endfunction()
