// SPDX-License-Identifier: GPL-3.0-or-later
#include "changemarks.h"

#include <QColor>

#include "editorengine.h"

namespace {

using Sci = QsciScintillaBase;

const QColor kUnsavedColour(252, 233, 0);
const QColor kSavedColour(0, 128, 0);

}  // namespace

ChangeMarks::ChangeMarks(QsciScintillaBase& engine) : m_engine(engine) {}

void ChangeMarks::configureMarkers() {
    for (const auto& [marker, colour] :
         {std::pair{kSavedMarker, kSavedColour}, std::pair{kUnsavedMarker, kUnsavedColour}}) {
        sendToEngine(m_engine, Sci::SCI_MARKERDEFINE, marker, Sci::SC_MARK_FULLRECT);
        m_engine.SendScintilla(Sci::SCI_MARKERSETBACK, static_cast<unsigned long>(marker), colour);
        m_engine.SendScintilla(Sci::SCI_MARKERSETFORE, static_cast<unsigned long>(marker), colour);
    }
}

void ChangeMarks::beforeChange(long position) {
    completeChange();
    m_changedLine = sendToEngine(m_engine, Sci::SCI_LINEFROMPOSITION, position);
    m_linesBeforeChange = sendToEngine(m_engine, Sci::SCI_GETLINECOUNT);
}

void ChangeMarks::completeChange() {
    if (m_changedLine < 0) {
        return;
    }
    const long linesAdded = sendToEngine(m_engine, Sci::SCI_GETLINECOUNT) - m_linesBeforeChange;
    const long lastLine = m_changedLine + (linesAdded > 0 ? linesAdded : 0);
    for (long line = m_changedLine; line <= lastLine; ++line) {
        markUnsaved(line);
    }
    m_changedLine = -1;
}

void ChangeMarks::markAllSaved() {
    completeChange();
    constexpr long kUnsavedMask = 1L << kUnsavedMarker;
    for (long line = sendToEngine(m_engine, Sci::SCI_MARKERNEXT, 0, kUnsavedMask); line >= 0;
         line = sendToEngine(m_engine, Sci::SCI_MARKERNEXT, line + 1, kUnsavedMask)) {
        sendToEngine(m_engine, Sci::SCI_MARKERDELETE, line, kUnsavedMarker);
        sendToEngine(m_engine, Sci::SCI_MARKERADD, line, kSavedMarker);
    }
}

void ChangeMarks::clear() {
    m_changedLine = -1;
    sendToEngine(m_engine, Sci::SCI_MARKERDELETEALL, kSavedMarker);
    sendToEngine(m_engine, Sci::SCI_MARKERDELETEALL, kUnsavedMarker);
}

ChangeMark ChangeMarks::markOf(long line) const {
    const long markers = sendToEngine(m_engine, Sci::SCI_MARKERGET, line);
    if (markers & (1L << kUnsavedMarker)) {
        return ChangeMark::Unsaved;
    }
    return (markers & (1L << kSavedMarker)) ? ChangeMark::Saved : ChangeMark::None;
}

void ChangeMarks::markUnsaved(long line) {
    if (markOf(line) == ChangeMark::Unsaved) {
        return;  // adding again would stack a second marker on the line
    }
    sendToEngine(m_engine, Sci::SCI_MARKERDELETE, line, kSavedMarker);
    sendToEngine(m_engine, Sci::SCI_MARKERADD, line, kUnsavedMarker);
}
