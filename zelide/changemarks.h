// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Marks in the gutter for lines changed since the last save and for changed
// lines that have been saved since. The engine keeps no change history, so
// each change is noted just before it happens and its lines are marked once
// it is done.

class QsciScintillaBase;

enum class ChangeMark { None, Unsaved, Saved };

class ChangeMarks {
public:
    static constexpr int kSavedMarker = 10;
    static constexpr int kUnsavedMarker = 11;  // drawn above the saved mark
    static constexpr int kMarkerMask = (1 << kSavedMarker) | (1 << kUnsavedMarker);

    explicit ChangeMarks(QsciScintillaBase& engine);

    void configureMarkers();
    // The text is about to change at this position (an earlier change is done).
    void beforeChange(long position);
    // The noted change is done: mark its lines.
    void completeChange();
    void markAllSaved();
    void clear();
    ChangeMark markOf(long line) const;

private:
    void markUnsaved(long line);

    QsciScintillaBase& m_engine;
    long m_changedLine = -1;
    long m_linesBeforeChange = 0;
};
