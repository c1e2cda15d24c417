# SPDX-License-Identifier: GPL-3.0-or-later
# Holds upstream/ and its listing to the upstream tarball (README.md):
#
#   cmake -DTARBALL=qscintilla2_2.13.3+dfsg.orig.tar.gz -P import-upstream.cmake
#       checks that every file upstream.sha256 lists is in the tarball with
#       those bytes;
#   cmake -DTARBALL=... -DWRITE=ON -P import-upstream.cmake
#       makes upstream/ the tarball's copies of those files and lists their
#       hashes again (an upgrade: set the two values below first).
#
# Either way the tarball must have the SHA-256 below.

set(tarball_sha256 ac0ad6e9fe452b56d8b6fd887a685edde4494b76ce40535a13073bcd45befdf1)
set(tarball_folder qscintilla2-2.13.3+dfsg)

set(here ${CMAKE_CURRENT_LIST_DIR})
if(NOT TARBALL)
    message(FATAL_ERROR "usage: cmake -DTARBALL=file [-DWRITE=ON] -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
file(SHA256 "${TARBALL}" actual)
if(NOT actual STREQUAL tarball_sha256)
    message(FATAL_ERROR "${TARBALL} has SHA-256 ${actual}, not ${tarball_sha256}")
endif()

string(RANDOM LENGTH 8 suffix)
set(unpacked "${CMAKE_CURRENT_BINARY_DIR}/qscintilla-tarball-${suffix}")
file(MAKE_DIRECTORY "${unpacked}")
file(ARCHIVE_EXTRACT INPUT "${TARBALL}" DESTINATION "${unpacked}")
set(source "${unpacked}/${tarball_folder}")

file(STRINGS ${here}/upstream.sha256 entries)
set(listing)
set(differing)
foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^[0-9a-f]+  " "" path "${entry}")
    if(NOT EXISTS "${source}/${path}")
        file(REMOVE_RECURSE "${unpacked}")
        message(FATAL_ERROR "the tarball has no ${tarball_folder}/${path}")
    endif()
    file(SHA256 "${source}/${path}" hash)
    string(APPEND listing "${hash}  ${path}\n")
    if(NOT entry STREQUAL "${hash}  ${path}")
        list(APPEND differing "${path}")
    endif()
endforeach()

if(WRITE)
    file(REMOVE_RECURSE ${here}/upstream)
    foreach(entry IN LISTS entries)
        string(REGEX REPLACE "^[0-9a-f]+  " "" path "${entry}")
        get_filename_component(folder "${here}/upstream/${path}" DIRECTORY)
        file(COPY "${source}/${path}" DESTINATION "${folder}")
    endforeach()
    file(WRITE ${here}/upstream.sha256 "${listing}")
    message(STATUS "upstream/ now holds the tarball's files; configure to apply the patches")
endif()
file(REMOVE_RECURSE "${unpacked}")
if(differing AND NOT WRITE)
    list(JOIN differing "\n  " paths)
    message(FATAL_ERROR "upstream.sha256 does not list these as the tarball has them:\n  ${paths}")
endif()
