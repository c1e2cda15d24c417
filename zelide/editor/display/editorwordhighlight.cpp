// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/display/editorwordhighlight.h"

#include <QColor>

#include "editor/editorengine.h"

namespace {

using Sci = QsciScintillaBase;

const QColor kHighlightColour(0, 120, 215);

}  // namespace

EditorWordHighlight::EditorWordHighlight(QsciScintillaBase& engine) : m_engine(engine) {}

void EditorWordHighlight::configure() {
    sendToEngine(m_engine, Sci::SCI_INDICSETSTYLE, kIndicator, Sci::INDIC_ROUNDBOX);
    m_engine.SendScintilla(Sci::SCI_INDICSETFORE, static_cast<unsigned long>(kIndicator),
                           kHighlightColour);
}

void EditorWordHighlight::toggleAtCaret() {
    if (isOn()) {
        switchOff();
        return;
    }
    const long caret = sendToEngine(m_engine, Sci::SCI_GETCURRENTPOS);
    const long start = sendToEngine(m_engine, Sci::SCI_WORDSTARTPOSITION, caret, 1);
    const long end = sendToEngine(m_engine, Sci::SCI_WORDENDPOSITION, caret, 1);
    if (start == end) {
        return;
    }
    m_word = engineTextRange(m_engine, start, end);
    m_textChanged = true;
    refresh();
}

void EditorWordHighlight::switchOff() {
    m_word.clear();
    sendToEngine(m_engine, Sci::SCI_SETINDICATORCURRENT, kIndicator);
    sendToEngine(m_engine, Sci::SCI_INDICATORCLEARRANGE, 0,
                 sendToEngine(m_engine, Sci::SCI_GETLENGTH));
    m_markedStart = m_markedEnd = 0;
}

// Marks change only where they are wrong, so an unchanged screen is not
// repainted; and a repaint calls here again, which then finds nothing to do.
void EditorWordHighlight::refresh() {
    if (!isOn()) {
        return;
    }
    const long start = visibleStart();
    const long end = visibleEnd();
    if (!m_textChanged && start == m_markedStart && end == m_markedEnd) {
        return;
    }
    markBetween(start, end);
    m_markedStart = start;
    m_markedEnd = end;
    m_textChanged = false;
}

void EditorWordHighlight::markBetween(long start, long end) {
    const long savedTargetStart = sendToEngine(m_engine, Sci::SCI_GETTARGETSTART);
    const long savedTargetEnd = sendToEngine(m_engine, Sci::SCI_GETTARGETEND);
    const long savedFlags = sendToEngine(m_engine, Sci::SCI_GETSEARCHFLAGS);
    sendToEngine(m_engine, Sci::SCI_SETINDICATORCURRENT, kIndicator);
    sendToEngine(m_engine, Sci::SCI_SETSEARCHFLAGS, Sci::SCFIND_MATCHCASE | Sci::SCFIND_WHOLEWORD);
    sendToEngine(m_engine, Sci::SCI_SETTARGETRANGE, start, end);
    long unmarkedFrom = start;
    while (sendTextToEngine(m_engine, Sci::SCI_SEARCHINTARGET, m_word.size(), m_word.constData()) >=
           0) {
        const long found = sendToEngine(m_engine, Sci::SCI_GETTARGETSTART);
        const long foundEnd = sendToEngine(m_engine, Sci::SCI_GETTARGETEND);
        sendToEngine(m_engine, Sci::SCI_INDICATORCLEARRANGE, unmarkedFrom, found - unmarkedFrom);
        sendToEngine(m_engine, Sci::SCI_INDICATORFILLRANGE, found, foundEnd - found);
        unmarkedFrom = foundEnd;
        sendToEngine(m_engine, Sci::SCI_SETTARGETRANGE, foundEnd, end);
    }
    sendToEngine(m_engine, Sci::SCI_INDICATORCLEARRANGE, unmarkedFrom, end - unmarkedFrom);
    sendToEngine(m_engine, Sci::SCI_SETSEARCHFLAGS, savedFlags);
    sendToEngine(m_engine, Sci::SCI_SETTARGETRANGE, savedTargetStart, savedTargetEnd);
}

long EditorWordHighlight::visibleStart() const {
    const long firstLine = sendToEngine(m_engine, Sci::SCI_DOCLINEFROMVISIBLE,
                                        sendToEngine(m_engine, Sci::SCI_GETFIRSTVISIBLELINE));
    return sendToEngine(m_engine, Sci::SCI_POSITIONFROMLINE, firstLine);
}

long EditorWordHighlight::visibleEnd() const {
    const long lastVisible = sendToEngine(m_engine, Sci::SCI_GETFIRSTVISIBLELINE) +
                             sendToEngine(m_engine, Sci::SCI_LINESONSCREEN);
    const long lastLine = sendToEngine(m_engine, Sci::SCI_DOCLINEFROMVISIBLE, lastVisible);
    return sendToEngine(m_engine, Sci::SCI_GETLINEENDPOSITION, lastLine);
}
