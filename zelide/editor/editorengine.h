// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One typed entry point to the editing engine's messages, so callers need no
// casts between the engine's unsigned parameters and signed positions.

#include <Qsci/qsciscintillabase.h>

#include <QByteArray>

inline long sendToEngine(const QsciScintillaBase& engine, unsigned int message, long wParam = 0,
                         long lParam = 0) {
    return engine.SendScintilla(message, static_cast<unsigned long>(wParam), lParam);
}

inline long sendTextToEngine(const QsciScintillaBase& engine, unsigned int message, long wParam,
                             const char* text) {
    return engine.SendScintilla(message, static_cast<unsigned long>(wParam), text);
}

// The text's bytes from start to end.
inline QByteArray engineTextRange(const QsciScintillaBase& engine, long start, long end) {
    const auto length = static_cast<qsizetype>(end - start);
    QByteArray bytes(length + 1, '\0');  // the engine adds a terminating NUL
    engine.SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, start, end, bytes.data());
    bytes.truncate(length);
    return bytes;
}
