# SPDX-License-Identifier: GPL-3.0-or-later
# Run at install time, when the prefix is known: installs the desktop entry
# ENTRY_SOURCE as ENTRY_NAME into ENTRY_DESTINATION, with Exec naming the menu
# launcher LAUNCHER (each relative to the prefix, or absolute). WORK is a
# folder for the entry on its way; each install writes its own, as several
# may run at once into different prefixes.
function(under_prefix path result)
    if(IS_ABSOLUTE "${path}")
        set(${result} "${path}" PARENT_SCOPE)
    else()
        set(${result} "${CMAKE_INSTALL_PREFIX}/${path}" PARENT_SCOPE)
    endif()
endfunction()

under_prefix("${LAUNCHER}" launcher)
# An Exec argument with one of these characters must be quoted, and inside the
# quotes four others need escapes at two levels; no prefix needs those four.
if(launcher MATCHES "[\"`$\\\\]")
    message(FATAL_ERROR "The desktop entry cannot name the launcher ${launcher}: "
                        "choose a prefix without \", `, $ or \\")
endif()
if(launcher MATCHES "[ \t\n'<>~|&;*?#()]")
    set(launcher "\"${launcher}\"")
endif()
string(REPLACE "%" "%%" launcher "${launcher}")

file(READ "${ENTRY_SOURCE}" entry)
string(REGEX REPLACE "\nExec=[^\n]*" "\nExec=${launcher}" entry "${entry}")

string(RANDOM LENGTH 16 unique)
set(staged "${WORK}/${unique}/${ENTRY_NAME}")
file(WRITE "${staged}" "${entry}")
under_prefix("${ENTRY_DESTINATION}" destination)
file(INSTALL "${staged}" DESTINATION "${destination}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(REMOVE_RECURSE "${WORK}/${unique}")
