# SPDX-License-Identifier: GPL-3.0-or-later
# The editor component as it is built: the upstream files, checked against
# their SHA-256 listing, with the patch series applied in order into a tree of
# the build's own (README.md). Included by third_party/CMakeLists.txt at
# configure time; run with -P by tests/third_party/test_patch_series.cmake:
#
#   cmake -DUPSTREAM=dir -DLISTING=file "-DPATCHES=a.patch;b.patch" -DINTO=dir
#         -P patch-series.cmake

# Fails unless `upstream` holds exactly the files `listing` names (lines as
# sha256sum writes them), each with its listed bytes. Sets `files_out` to
# their paths.
function(zel_check_upstream upstream listing files_out)
    file(STRINGS "${listing}" entries)
    set(listed)
    foreach(entry IN LISTS entries)
        if(NOT entry MATCHES "^([0-9a-f]+)  (.+)$")
            message(FATAL_ERROR "${listing}: not a line of sha256sum: ${entry}")
        endif()
        set(path "${CMAKE_MATCH_2}")
        list(APPEND listed "${path}")
        if(NOT EXISTS "${upstream}/${path}")
            message(FATAL_ERROR "${upstream}/${path} is missing (${listing} lists it)")
        endif()
        file(SHA256 "${upstream}/${path}" actual)
        if(NOT actual STREQUAL CMAKE_MATCH_1)
            message(FATAL_ERROR "${upstream}/${path} is not the upstream file that ${listing} "
                                "lists: upstream files stay as they came; change them with a "
                                "patch in the series")
        endif()
    endforeach()
    file(GLOB_RECURSE present RELATIVE "${upstream}" "${upstream}/*")
    list(REMOVE_ITEM present ${listed})
    if(present)
        list(JOIN present ", " unlisted)
        message(FATAL_ERROR "${upstream} holds files that ${listing} does not list: ${unlisted}")
    endif()
    set(${files_out} "${listed}" PARENT_SCOPE)
endfunction()

# GNU patch, or the one that comes with Git for Windows.
function(zel_find_patch_program program_out)
    find_package(Git QUIET)
    set(hints)
    if(GIT_EXECUTABLE)
        get_filename_component(git_folder "${GIT_EXECUTABLE}" DIRECTORY)
        list(APPEND hints "${git_folder}/../usr/bin")
    endif()
    find_program(ZEL_PATCH_PROGRAM patch HINTS ${hints})
    if(NOT ZEL_PATCH_PROGRAM)
        message(FATAL_ERROR "the editor component is built from upstream files and a patch "
                            "series: install patch (Debian package patch)")
    endif()
    set(${program_out} "${ZEL_PATCH_PROGRAM}" PARENT_SCOPE)
endfunction()

# Each patch must apply exactly (no fuzz); one that looks reversed or already
# applied fails too (after an upgrade that took it in, say) rather than being
# taken back or skipped.
function(zel_apply_patch patch_program tree patch)
    get_filename_component(patch "${patch}" ABSOLUTE)  # patch reads it from within the tree
    execute_process(
        COMMAND "${patch_program}" --batch --forward --fuzz=0 --no-backup-if-mismatch
                --strip=1 "--directory=${tree}" "--input=${patch}"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${patch} does not apply to the upstream files with the patches "
                            "before it:\n${output}")
    endif()
endfunction()

# Writes only the files whose bytes changed, so that configuring again
# rebuilds nothing that stayed the same, and removes what the tree no longer has.
function(zel_update_tree from into)
    file(GLOB_RECURSE made RELATIVE "${from}" "${from}/*")
    foreach(path IN LISTS made)
        get_filename_component(folder "${into}/${path}" DIRECTORY)
        file(MAKE_DIRECTORY "${folder}")
        file(COPY_FILE "${from}/${path}" "${into}/${path}" ONLY_IF_DIFFERENT)
    endforeach()
    file(GLOB_RECURSE had RELATIVE "${into}" "${into}/*")
    list(REMOVE_ITEM had ${made})
    foreach(path IN LISTS had)
        file(REMOVE "${into}/${path}")
    endforeach()
endfunction()

# `into` becomes `upstream` with `patches` applied in their order. Sets
# `files_out` to the upstream files' paths.
function(zel_patched_tree upstream listing patches into files_out)
    zel_check_upstream("${upstream}" "${listing}" files)
    zel_find_patch_program(patch_program)
    set(staging "${into}.staging")
    file(REMOVE_RECURSE "${staging}")
    file(MAKE_DIRECTORY "${staging}")
    file(COPY "${upstream}/" DESTINATION "${staging}")
    foreach(patch IN LISTS patches)
        zel_apply_patch("${patch_program}" "${staging}" "${patch}")
    endforeach()
    zel_update_tree("${staging}" "${into}")
    file(REMOVE_RECURSE "${staging}")
    set(${files_out} "${files}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    zel_patched_tree("${UPSTREAM}" "${LISTING}" "${PATCHES}" "${INTO}" files)
endif()
