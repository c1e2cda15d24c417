// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editing/editorundolimit.h"

#include <algorithm>

EditorUndoLimit::EditorUndoLimit(int maximumSteps) : m_maximumSteps(maximumSteps) {}

void EditorUndoLimit::recordEdit() {
    m_undoable = std::min(m_undoable + 1, m_maximumSteps);
    m_redoable = 0;
}

void EditorUndoLimit::recordUndo() {
    if (m_undoable > 0) {
        --m_undoable;
        ++m_redoable;
    }
}

void EditorUndoLimit::recordRedo() {
    if (m_redoable > 0) {
        --m_redoable;
        ++m_undoable;
    }
}

void EditorUndoLimit::reset() {
    m_undoable = 0;
    m_redoable = 0;
}
