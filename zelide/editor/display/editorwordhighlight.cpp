// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/display/editorwordhighlight.h"

#include <QColor>
#include <algorithm>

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
    const EnginePosition caret = sendToEngine(m_engine, Sci::SCI_GETCURRENTPOS);
    const EnginePosition start = sendToEngine(m_engine, Sci::SCI_WORDSTARTPOSITION, caret, 1);
    const EnginePosition end = sendToEngine(m_engine, Sci::SCI_WORDENDPOSITION, caret, 1);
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
    m_markedPlace = {};
}

// Marks change only where they are wrong, so an unchanged screen is not
// repainted; and a repaint calls here again, which then finds nothing to do.
void EditorWordHighlight::refresh() {
    if (!isOn()) {
        return;
    }
    const ViewPlace place = viewPlace();
    if (!m_textChanged && place == m_markedPlace) {
        return;
    }
    const EnginePosition lines = sendToEngine(m_engine, Sci::SCI_GETLINECOUNT);
    for (EnginePosition visible = place.firstLine; visible <= place.firstLine + place.linesOnScreen;
         ++visible) {
        const EnginePosition line = sendToEngine(m_engine, Sci::SCI_DOCLINEFROMVISIBLE, visible);
        if (line >= lines) {
            break;
        }
        markLineInView(line);
    }
    m_markedPlace = place;
    m_textChanged = false;
}

EditorWordHighlight::ViewPlace EditorWordHighlight::viewPlace() const {
    return {sendToEngine(m_engine, Sci::SCI_GETFIRSTVISIBLELINE),
            sendToEngine(m_engine, Sci::SCI_LINESONSCREEN),
            sendToEngine(m_engine, Sci::SCI_GETXOFFSET), m_engine.viewport()->width()};
}

// Of a long line, from a word's length before the left edge of the view to a
// word's length after its right edge, so words cut by an edge are whole.
void EditorWordHighlight::markLineInView(EnginePosition line) {
    const EnginePosition lineStart = sendToEngine(m_engine, Sci::SCI_POSITIONFROMLINE, line);
    const EnginePosition lineEnd = sendToEngine(m_engine, Sci::SCI_GETLINEENDPOSITION, line);
    if (lineEnd - lineStart <= kLongLineBytes) {
        markBetween(lineStart, lineEnd);
        return;
    }
    const EnginePosition y = sendToEngine(m_engine, Sci::SCI_POINTYFROMPOSITION, 0, lineStart);
    const EnginePosition left = sendToEngine(m_engine, Sci::SCI_POSITIONFROMPOINT, 0, y);
    const EnginePosition right =
        sendToEngine(m_engine, Sci::SCI_POSITIONFROMPOINT, m_engine.viewport()->width(), y);
    const EnginePosition reach = m_word.size();
    markBetween(std::max(lineStart, left - reach), std::min(lineEnd, right + reach));
}

void EditorWordHighlight::markBetween(EnginePosition start, EnginePosition end) {
    const EnginePosition savedTargetStart = sendToEngine(m_engine, Sci::SCI_GETTARGETSTART);
    const EnginePosition savedTargetEnd = sendToEngine(m_engine, Sci::SCI_GETTARGETEND);
    const EnginePosition savedFlags = sendToEngine(m_engine, Sci::SCI_GETSEARCHFLAGS);
    sendToEngine(m_engine, Sci::SCI_SETINDICATORCURRENT, kIndicator);
    sendToEngine(m_engine, Sci::SCI_SETSEARCHFLAGS, Sci::SCFIND_MATCHCASE | Sci::SCFIND_WHOLEWORD);
    sendToEngine(m_engine, Sci::SCI_SETTARGETRANGE, start, end);
    EnginePosition unmarkedFrom = start;
    while (sendTextToEngine(m_engine, Sci::SCI_SEARCHINTARGET, m_word.size(), m_word.constData()) >=
           0) {
        const EnginePosition found = sendToEngine(m_engine, Sci::SCI_GETTARGETSTART);
        const EnginePosition foundEnd = sendToEngine(m_engine, Sci::SCI_GETTARGETEND);
        sendToEngine(m_engine, Sci::SCI_INDICATORCLEARRANGE, unmarkedFrom, found - unmarkedFrom);
        sendToEngine(m_engine, Sci::SCI_INDICATORFILLRANGE, found, foundEnd - found);
        unmarkedFrom = foundEnd;
        sendToEngine(m_engine, Sci::SCI_SETTARGETRANGE, foundEnd, end);
    }
    sendToEngine(m_engine, Sci::SCI_INDICATORCLEARRANGE, unmarkedFrom, end - unmarkedFrom);
    sendToEngine(m_engine, Sci::SCI_SETSEARCHFLAGS, savedFlags);
    sendToEngine(m_engine, Sci::SCI_SETTARGETRANGE, savedTargetStart, savedTargetEnd);
}
