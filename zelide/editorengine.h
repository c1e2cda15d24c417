// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One typed entry point to the editing engine's messages, so callers need no
// casts between the engine's unsigned parameters and signed positions.

#include <Qsci/qsciscintillabase.h>

inline long sendToEngine(const QsciScintillaBase& engine, unsigned int message, long wParam = 0,
                         long lParam = 0) {
    return engine.SendScintilla(message, static_cast<unsigned long>(wParam), lParam);
}

inline long sendTextToEngine(const QsciScintillaBase& engine, unsigned int message, long wParam,
                             const char* text) {
    return engine.SendScintilla(message, static_cast<unsigned long>(wParam), text);
}
