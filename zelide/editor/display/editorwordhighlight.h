// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Highlighting of every occurrence of one word. Only the lines on screen are
// marked, again whenever the view or the text changes, so neither the toggle
// nor any edit costs time in proportion to the text. Marks left off screen
// are put right when their lines come into view.

#include <QByteArray>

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
    // Marks the word in the lines on screen when they or the text changed.
    void refresh();

private:
    void markBetween(long start, long end);
    long visibleEnd() const;
    long visibleStart() const;

    QsciScintillaBase& m_engine;
    QByteArray m_word;
    long m_markedStart = 0;
    long m_markedEnd = 0;
    bool m_textChanged = false;
};
