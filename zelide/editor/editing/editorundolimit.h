// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Bounds how many steps can be undone in a row. The editing engine keeps its
// whole history and cannot drop old steps, so the bound is kept here by
// refusing undo once the allowed number of steps has been undone.

class EditorUndoLimit {
public:
    explicit EditorUndoLimit(int maximumSteps);

    // A user edit: every change counts as one step, so grouped changes are
    // counted at least once each and the limit never cuts a step too early.
    void recordEdit();
    bool canUndo() const { return m_undoable > 0; }
    void recordUndo();
    void recordRedo();
    void reset();

private:
    int m_maximumSteps;
    int m_undoable = 0;
    int m_redoable = 0;
};
