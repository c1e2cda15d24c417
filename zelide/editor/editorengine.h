// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One typed entry point to the editing engine's messages, in the engine's own
// position type, so callers need no casts between the engine's unsigned
// parameters and signed positions. Messages go through the engine's direct
// function, which carries positions and pointers whole on every platform: the
// component's SendScintilla answers in long, which has 32 bits on Windows.

#include <Qsci/qsciscintillabase.h>

#include <QByteArray>

#include <cstdint>

// A byte position, line, count or other value as the engine's messages carry it.
using EnginePosition = std::intptr_t;

inline EnginePosition sendToEngine(const QsciScintillaBase& engine, unsigned int message,
                                   EnginePosition wParam = 0, EnginePosition lParam = 0) {
    // The function's first parameter is the engine's class, which stays opaque here.
    using DirectFunction =
        EnginePosition (*)(QsciScintillaQt*, unsigned int, std::uintptr_t, EnginePosition);
    // One function for every engine; each engine has its pointer.
    static const auto function = reinterpret_cast<DirectFunction>(
        engine.SendScintillaPtrResult(QsciScintillaBase::SCI_GETDIRECTFUNCTION));
    auto* const pointer = static_cast<QsciScintillaQt*>(
        engine.SendScintillaPtrResult(QsciScintillaBase::SCI_GETDIRECTPOINTER));
    return function(pointer, message, static_cast<std::uintptr_t>(wParam), lParam);
}

inline EnginePosition sendTextToEngine(const QsciScintillaBase& engine, unsigned int message,
                                       EnginePosition wParam, const char* text) {
    return sendToEngine(engine, message, wParam, reinterpret_cast<EnginePosition>(text));
}

// The text's bytes from start to end.
inline QByteArray engineTextRange(const QsciScintillaBase& engine, EnginePosition start,
                                  EnginePosition end) {
    QByteArray bytes(end - start + 1, '\0');  // the engine adds a terminating NUL
    // The engine's text range holds long: a document it could not address so
    // is refused before it is loaded.
    engine.SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, static_cast<long>(start),
                         static_cast<long>(end), bytes.data());
    bytes.truncate(end - start);
    return bytes;
}
