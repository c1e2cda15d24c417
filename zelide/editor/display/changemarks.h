// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Marks in the gutter for lines changed since the last save and for changed
// lines that have been saved since. The engine keeps no change history, so
// each change is noted just before it happens and its lines are marked once
// it is done. The mark is kept in the engine's per-line state, an int for
// each line up to the last one marked, rather than as a marker, which costs a
// small allocation per marked line; the marks are painted over the gutter's
// change part.

#include <QByteArrayView>
#include <QRect>

#include "editor/editorengine.h"

class QPainter;
class QsciScintillaBase;

enum class ChangeMark { None, Unsaved, Saved };

class ChangeMarks {
public:
    explicit ChangeMarks(QsciScintillaBase& engine);

    // The text is about to change at this position (an earlier change is done).
    void beforeChange(EnginePosition position);
    // The noted change is done: mark its lines.
    void completeChange();
    // The text was just put in at the position, without a note before.
    void markInserted(EnginePosition position, QByteArrayView text);
    void markAllSaved();
    void clear();
    ChangeMark markOf(EnginePosition line) const;

    // Paints the marks of the lines on screen into the strip (viewport pixels).
    void paint(QPainter& painter, const QRect& strip) const;

private:
    EnginePosition linesWithState() const;
    void markUnsaved(EnginePosition line);
    void setMark(EnginePosition line, ChangeMark mark);

    QsciScintillaBase& m_engine;
    EnginePosition m_changedLine = -1;
    EnginePosition m_linesBeforeChange = 0;
};
