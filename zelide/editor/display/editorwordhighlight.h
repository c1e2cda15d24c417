// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Highlighting of every occurrence of one word. Only what is on screen is
// marked (of a long line, the part in view), again whenever the view or the
// text changes, so neither the toggle nor any edit costs time in proportion
// to the text or to a line. Marks left off screen are put right when they
// come into view.

#include <QByteArray>

#include "editor/editorengine.h"

class QsciScintillaBase;

class EditorWordHighlight {
public:
    static constexpr int kIndicator = 8;

    explicit EditorWordHighlight(QsciScintillaBase& engine);

    void configure();
    bool isOn() const { return !m_word.isEmpty(); }
    // On with the word at the caret (if there is one), or off.
    void toggleAtCaret();
    void switchOff();
    void noteTextChange() { m_textChanged = true; }
    // Lines longer than this are marked only in and near the part in view.
    static constexpr EnginePosition kLongLineBytes = 1000;

    // Marks the word on screen when the view or the text changed.
    void refresh();

private:
    // Where the view stands: the marks are made again when it moves.
    struct ViewPlace {
        EnginePosition firstLine = -1;
        EnginePosition linesOnScreen = 0;
        EnginePosition xOffset = 0;
        int width = 0;
        bool operator==(const ViewPlace&) const = default;
    };

    ViewPlace viewPlace() const;
    void markLineInView(EnginePosition line);
    void markBetween(EnginePosition start, EnginePosition end);

    QsciScintillaBase& m_engine;
    QByteArray m_word;
    ViewPlace m_markedPlace;
    bool m_textChanged = false;
};
