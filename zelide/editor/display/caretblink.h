// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/editorengine.h"

// The caret blinks, except on a very long line. Each blink repaints the
// caret's line, and the engine goes through the whole of a line to paint any
// part of it: on a line of megabytes the blinking alone would keep a core
// busy while nobody types.

class QsciScintillaBase;

class CaretBlink {
public:
    // Painting a line of this length costs well under a millisecond.
    static constexpr EnginePosition kSteadyFromLineBytes = 10'000;

    explicit CaretBlink(QsciScintillaBase& engine);

    // After the caret moved or the text changed.
    void refresh();
    bool isSteady() const { return m_steady; }

private:
    QsciScintillaBase& m_engine;
    EnginePosition m_blinkPeriod;  // as the desktop set it; 0: it does not blink at all
    bool m_steady = false;
};
