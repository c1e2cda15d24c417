// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/display/changemarks.h"

#include <QColor>
#include <QPainter>
#include <algorithm>

#include "editor/editorengine.h"

namespace {

using Sci = QsciScintillaBase;

const QColor kUnsavedColour(252, 233, 0);
const QColor kSavedColour(0, 128, 0);

}  // namespace

ChangeMarks::ChangeMarks(QsciScintillaBase& engine) : m_engine(engine) {}

void ChangeMarks::beforeChange(EnginePosition position) {
    completeChange();
    m_changedLine = sendToEngine(m_engine, Sci::SCI_LINEFROMPOSITION, position);
    m_linesBeforeChange = sendToEngine(m_engine, Sci::SCI_GETLINECOUNT);
}

void ChangeMarks::completeChange() {
    if (m_changedLine < 0) {
        return;
    }
    const EnginePosition linesAdded =
        sendToEngine(m_engine, Sci::SCI_GETLINECOUNT) - m_linesBeforeChange;
    const EnginePosition lastLine = m_changedLine + (linesAdded > 0 ? linesAdded : 0);
    for (EnginePosition line = m_changedLine; line <= lastLine; ++line) {
        markUnsaved(line);
    }
    m_changedLine = -1;
}

// A line starts within the text only after a line end in it (the editor
// leaves the engine's Unicode line ends off), and looking that up costs a
// search through all line starts.
void ChangeMarks::markInserted(EnginePosition position, QByteArrayView text) {
    const EnginePosition firstLine = sendToEngine(m_engine, Sci::SCI_LINEFROMPOSITION, position);
    const bool endsLines = text.contains('\n') || text.contains('\r');
    const EnginePosition lastLine =
        endsLines ? sendToEngine(m_engine, Sci::SCI_LINEFROMPOSITION, position + text.size())
                  : firstLine;
    for (EnginePosition line = firstLine; line <= lastLine; ++line) {
        markUnsaved(line);
    }
}

void ChangeMarks::markAllSaved() {
    completeChange();
    const EnginePosition lines = linesWithState();
    for (EnginePosition line = 0; line < lines; ++line) {
        if (markOf(line) == ChangeMark::Unsaved) {
            setMark(line, ChangeMark::Saved);
        }
    }
}

void ChangeMarks::clear() {
    m_changedLine = -1;
    const EnginePosition lines = linesWithState();
    for (EnginePosition line = 0; line < lines; ++line) {
        if (markOf(line) != ChangeMark::None) {
            setMark(line, ChangeMark::None);
        }
    }
}

// Reading a line's state makes the engine keep a state for every line up to
// it, and for every line inserted after it from then on (four bytes a line):
// lines beyond the last one marked have no mark, and are not read.
ChangeMark ChangeMarks::markOf(EnginePosition line) const {
    if (line >= linesWithState()) {
        return ChangeMark::None;
    }
    return static_cast<ChangeMark>(sendToEngine(m_engine, Sci::SCI_GETLINESTATE, line));
}

EnginePosition ChangeMarks::linesWithState() const {
    return std::min(sendToEngine(m_engine, Sci::SCI_GETMAXLINESTATE),
                    sendToEngine(m_engine, Sci::SCI_GETLINECOUNT));
}

void ChangeMarks::paint(QPainter& painter, const QRect& strip) const {
    const EnginePosition lines = sendToEngine(m_engine, Sci::SCI_GETLINECOUNT);
    const EnginePosition firstVisible = sendToEngine(m_engine, Sci::SCI_GETFIRSTVISIBLELINE);
    const EnginePosition lastVisible =
        firstVisible + sendToEngine(m_engine, Sci::SCI_LINESONSCREEN);
    for (EnginePosition visible = firstVisible; visible <= lastVisible; ++visible) {
        const EnginePosition line = sendToEngine(m_engine, Sci::SCI_DOCLINEFROMVISIBLE, visible);
        if (line >= lines) {
            break;
        }
        const ChangeMark mark = markOf(line);
        if (mark == ChangeMark::None) {
            continue;
        }
        const EnginePosition lineStart = sendToEngine(m_engine, Sci::SCI_POSITIONFROMLINE, line);
        const auto top =
            static_cast<int>(sendToEngine(m_engine, Sci::SCI_POINTYFROMPOSITION, 0, lineStart));
        const auto height = static_cast<int>(sendToEngine(m_engine, Sci::SCI_TEXTHEIGHT, line));
        painter.fillRect(QRect(strip.left(), top, strip.width(), height),
                         mark == ChangeMark::Unsaved ? kUnsavedColour : kSavedColour);
    }
}

void ChangeMarks::markUnsaved(EnginePosition line) {
    if (markOf(line) != ChangeMark::Unsaved) {
        setMark(line, ChangeMark::Unsaved);
    }
}

void ChangeMarks::setMark(EnginePosition line, ChangeMark mark) {
    sendToEngine(m_engine, Sci::SCI_SETLINESTATE, line, static_cast<EnginePosition>(mark));
}
