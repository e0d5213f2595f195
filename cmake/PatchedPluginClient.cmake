# The plug-in formats are built from a patched copy of JUCE's juce_audio_plugin_client module. The copy lives
# in the build tree (build/juce-patched/juce_audio_plugin_client); the patches in plugin/patches are applied
# to it in list order when CMake configures, and configuring stops with an error when one of them no longer
# applies. Patch paths start with the module folder (a/juce_audio_plugin_client/VST3/...). A patch may also
# mend a JUCE header that the client includes by its module path (a/juce_audio_processors/format_types/...):
# that one file is copied beside the client, where the client finds it first. Nothing else of JUCE changes.

set(TINDRA_PLUGIN_CLIENT_PATCHES
    "${PROJECT_SOURCE_DIR}/plugin/patches/juce_audio_plugin_client-state-bounds.patch"
    "${PROJECT_SOURCE_DIR}/plugin/patches/juce_audio_processors-vst3-client-no-allocation.patch"
    "${PROJECT_SOURCE_DIR}/plugin/patches/juce_audio_plugin_client-vst3-midi-mapping-bounds.patch")

function(tindra_use_patched_plugin_client)
    find_program(TINDRA_PATCH_PROGRAM patch)
    if(NOT TINDRA_PATCH_PROGRAM)
        message(FATAL_ERROR "GNU patch is needed to build the plug-in client (Debian package: patch).")
    endif()

    set(source_dir "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
    set(copy_root "${CMAKE_BINARY_DIR}/juce-patched")
    set(copy_dir "${copy_root}/juce_audio_plugin_client")
    set(stamp_file "${copy_root}/patches.stamp")

    # The copy is made again only when JUCE or a patch changes, so that a reconfigure does not rebuild
    # the client.
    set(stamp "JUCE ${JUCE_VERSION} ${source_dir}")
    foreach(patch IN LISTS TINDRA_PLUGIN_CLIENT_PATCHES)
        file(SHA256 "${patch}" hash)
        string(APPEND stamp "\n${patch} ${hash}")
        set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${patch}")
    endforeach()

    set(previous "")
    if(EXISTS "${stamp_file}" AND EXISTS "${copy_dir}")
        file(READ "${stamp_file}" previous)
    endif()

    if(NOT previous STREQUAL stamp)
        file(REMOVE_RECURSE "${copy_root}")
        file(MAKE_DIRECTORY "${copy_root}")
        file(COPY "${source_dir}" DESTINATION "${copy_root}")

        # Single files of other modules that a patch mends.
        foreach(patch IN LISTS TINDRA_PLUGIN_CLIENT_PATCHES)
            file(STRINGS "${patch}" targets REGEX "^\\+\\+\\+ b/")
            foreach(target IN LISTS targets)
                string(REGEX REPLACE "^\\+\\+\\+ b/([^\t\r]*).*" "\\1" path "${target}")
                if(path MATCHES "^juce_audio_plugin_client/")
                    continue()
                endif()
                if(path MATCHES "(^|/)\\.\\.(/|$)" OR NOT EXISTS "${JUCE_MODULES_DIR}/${path}")
                    file(REMOVE_RECURSE "${copy_root}")
                    message(FATAL_ERROR "The patch ${patch} names ${path}, which is no file of JUCE's modules.")
                endif()
                get_filename_component(folder "${copy_root}/${path}" DIRECTORY)
                file(COPY "${JUCE_MODULES_DIR}/${path}" DESTINATION "${folder}")
            endforeach()
        endforeach()

        # The copy keeps JUCE's old file times; give it new ones so that the build recompiles the client.
        file(GLOB_RECURSE copied_files "${copy_root}/*")
        file(TOUCH_NOCREATE ${copied_files})

        foreach(patch IN LISTS TINDRA_PLUGIN_CLIENT_PATCHES)
            # A dry run first, so that a patch that fails leaves nothing half applied.
            foreach(mode IN ITEMS --dry-run --quiet)
                execute_process(
                    COMMAND "${TINDRA_PATCH_PROGRAM}" -p1 --binary --forward --batch ${mode} -i "${patch}"
                    WORKING_DIRECTORY "${copy_root}"
                    RESULT_VARIABLE result
                    OUTPUT_VARIABLE output
                    ERROR_VARIABLE output)
                if(NOT result EQUAL 0)
                    file(REMOVE_RECURSE "${copy_root}")
                    message(FATAL_ERROR
                        "The patch ${patch} no longer applies to JUCE ${JUCE_VERSION}'s "
                        "modules (${JUCE_MODULES_DIR}):\n${output}")
                endif()
            endforeach()
        endforeach()

        file(WRITE "${stamp_file}" "${stamp}")
    endif()

    # Point every format client's sources at the copy. The clients include their neighbours by relative
    # paths, so those come from the copy as well; the format targets search the copy's root first
    # (plugin/CMakeLists.txt), so a mended header of another module is found there.
    _juce_get_platform_plugin_kinds(kinds)
    set(redirected 0)
    foreach(kind IN LISTS kinds)
        set(target juce_audio_plugin_client_${kind})
        if(NOT TARGET ${target})
            continue()
        endif()
        get_target_property(sources ${target} INTERFACE_SOURCES)
        set(patched_sources)
        foreach(source IN LISTS sources)
            string(FIND "${source}" "${source_dir}/" at)
            if(at EQUAL 0)
                string(REPLACE "${source_dir}/" "${copy_dir}/" source "${source}")
                math(EXPR redirected "${redirected} + 1")
            endif()
            list(APPEND patched_sources "${source}")
        endforeach()
        set_target_properties(${target} PROPERTIES INTERFACE_SOURCES "${patched_sources}")
    endforeach()

    if(redirected EQUAL 0)
        message(FATAL_ERROR "No source of JUCE's plug-in client targets lies in ${source_dir}; "
                            "the patched copy would not be used.")
    endif()

    set(TINDRA_PATCHED_MODULES_DIR "${copy_root}" PARENT_SCOPE)
endfunction()
