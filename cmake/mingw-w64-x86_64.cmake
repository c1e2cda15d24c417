# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds 64-bit Windows programs with MinGW-w64 (Debian:
# g++-mingw-w64-x86-64-posix). The posix thread model, because the programs
# use std::thread; the runtime linked in statically, so an .exe runs on its
# own, under Wine as on Windows, without the compiler's DLLs beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZEL_MINGW_TARGET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZEL_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZEL_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${ZEL_MINGW_TARGET}-windres)

# Headers and libraries of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${ZEL_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
