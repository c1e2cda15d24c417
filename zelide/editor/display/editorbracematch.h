// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/editorengine.h"

// Highlights the bracket before or at the caret and its match (or shows it
// unmatched). Done here rather than by the component, whose own matching asks
// for the caret's column on every caret move: a count from the start of the
// line, which on a line of megabytes costs a tenth of a second a key.

class QsciScintillaBase;

class EditorBraceMatch {
public:
    struct Braces {
        EnginePosition brace = -1;  // -1: no bracket at the caret
        EnginePosition match = -1;  // -1: unmatched
    };

    explicit EditorBraceMatch(QsciScintillaBase& engine);

    // The bracket just before the caret, else the one just after it.
    Braces find() const;
    // The engine repaints only when the pair differs from the one shown.
    void refresh();

private:
    bool isBraceAt(EnginePosition position) const;

    QsciScintillaBase& m_engine;
};
