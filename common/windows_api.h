// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Windows API for the sources that call it, never for a header:
// without the min and max macros, and without the graphics part, whose macro
// ERROR would take the place of the console frame's routine of that name.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef NOGDI
#define NOGDI
#endif
#include <windows.h>
