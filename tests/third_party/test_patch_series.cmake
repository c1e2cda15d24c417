# SPDX-License-Identifier: GPL-3.0-or-later
# third_party/qscintilla/patch-series.cmake on a component of one file: the
# tree it makes is the upstream file with the patches applied in order, and
# it fails, naming the cause, when an upstream file is not the listed one or
# a patch does not apply.

set(upstream_text "one\ntwo\nthree\n")
set(two_to_2 [[--- a/text.txt
+++ b/text.txt
@@ -1,3 +1,3 @@
 one
-two
+2
 three
]])
# Applies only after two_to_2.
set(three_to_3 [[--- a/text.txt
+++ b/text.txt
@@ -1,3 +1,3 @@
 one
 2
-three
+3
]])

set(failures 0)

# A case's upstream folder holds text.txt with `text`, listed with the hash of
# `listed_text`, and the files named in ARGN (name, then text).
function(make_upstream case text listed_text)
    set(upstream ${WORK}/${case}/upstream)
    file(REMOVE_RECURSE ${WORK}/${case})
    file(WRITE ${upstream}/text.txt "${text}")
    string(SHA256 hash "${listed_text}")
    file(WRITE ${WORK}/${case}/listing "${hash}  text.txt\n")
    while(ARGN)
        list(POP_FRONT ARGN name content)
        file(WRITE ${upstream}/${name} "${content}")
    endwhile()
endfunction()

# Runs the series over the case's folder with the patches given as texts;
# sets `result` and `output` in the caller.
function(run_series case)
    set(patches)
    set(number 0)
    foreach(patch_text IN LISTS ARGN)
        math(EXPR number "${number} + 1")
        set(patch ${WORK}/${case}/000${number}-change.patch)
        file(WRITE ${patch} "${patch_text}")
        list(APPEND patches ${patch})
    endforeach()
    execute_process(
        COMMAND ${CMAKE_COMMAND} -DUPSTREAM=${WORK}/${case}/upstream
                -DLISTING=${WORK}/${case}/listing "-DPATCHES=${patches}"
                -DINTO=${WORK}/${case}/tree -P ${SERIES}
        RESULT_VARIABLE run_result OUTPUT_VARIABLE run_output ERROR_VARIABLE run_output)
    set(result ${run_result} PARENT_SCOPE)
    set(output "${run_output}" PARENT_SCOPE)
endfunction()

function(fail case message)
    message(SEND_ERROR "${case}: ${message}")
    math(EXPR count "${failures} + 1")
    set(failures ${count} PARENT_SCOPE)
endfunction()

function(expect_tree case expected_text)
    if(NOT result EQUAL 0)
        fail(${case} "the series failed:\n${output}")
        return()
    endif()
    file(READ ${WORK}/${case}/tree/text.txt made)
    if(NOT made STREQUAL expected_text)
        fail(${case} "the tree holds '${made}', not '${expected_text}'")
    endif()
    file(GLOB_RECURSE files RELATIVE ${WORK}/${case}/tree ${WORK}/${case}/tree/*)
    if(NOT files STREQUAL "text.txt")
        fail(${case} "the tree holds ${files}, not text.txt alone")
    endif()
    set(failures ${failures} PARENT_SCOPE)
endfunction()

function(expect_failure case pattern)
    if(result EQUAL 0)
        fail(${case} "the series succeeded")
        set(failures ${failures} PARENT_SCOPE)
        return()
    endif()
    # As CMake wraps it.
    string(REGEX REPLACE "[ \t\r\n]+" " " message "${output}")
    if(NOT message MATCHES "${pattern}")
        fail(${case} "the message does not say '${pattern}':\n${output}")
    endif()
    set(failures ${failures} PARENT_SCOPE)
endfunction()

make_upstream(InOrder "${upstream_text}" "${upstream_text}")
run_series(InOrder "${two_to_2}" "${three_to_3}")
expect_tree(InOrder "one\n2\n3\n")

# A file the tree had from an earlier series is gone.
make_upstream(AgainAfterAFileWasDropped "${upstream_text}" "${upstream_text}")
file(WRITE ${WORK}/AgainAfterAFileWasDropped/tree/dropped.txt "old\n")
run_series(AgainAfterAFileWasDropped "${two_to_2}")
expect_tree(AgainAfterAFileWasDropped "one\n2\nthree\n")

make_upstream(OutOfOrder "${upstream_text}" "${upstream_text}")
run_series(OutOfOrder "${three_to_3}" "${two_to_2}")
expect_failure(OutOfOrder "0001-change.patch does not apply")

# As after an upgrade that took the change in: not skipped, not taken back.
make_upstream(AlreadyUpstream "one\n2\nthree\n" "one\n2\nthree\n")
run_series(AlreadyUpstream "${two_to_2}")
expect_failure(AlreadyUpstream "0001-change.patch does not apply")

make_upstream(EditedInPlace "one\n2\nthree\n" "${upstream_text}")
run_series(EditedInPlace "${three_to_3}")
expect_failure(EditedInPlace "upstream/text.txt is not the upstream file")

make_upstream(ListedFileMissing "${upstream_text}" "${upstream_text}")
file(APPEND ${WORK}/ListedFileMissing/listing
     "0000000000000000000000000000000000000000000000000000000000000000  gone.txt\n")
run_series(ListedFileMissing "${two_to_2}")
expect_failure(ListedFileMissing "upstream/gone.txt is missing")

make_upstream(FileNotListed "${upstream_text}" "${upstream_text}" ours.txt "added\n")
run_series(FileNotListed "${two_to_2}")
expect_failure(FileNotListed "does not list: ours.txt")

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} case(s) failed")
endif()
