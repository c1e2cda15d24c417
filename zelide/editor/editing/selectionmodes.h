// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The editor's selection modes. The engine forgets its own mode at the next
// plain caret move, so the editor keeps the mode and turns each selecting
// move into the one that selects in that mode.

#include <optional>

enum class SelectionMode { Normal, Column, Lines };

// The engine's mode for ours.
int engineSelectionMode(SelectionMode mode);

// For a move that extends a normal selection: the move that extends a column
// block the same way, if there is one.
std::optional<int> columnExtendingMove(int engineMessage);

// For a move that extends a normal selection: the same move without Shift,
// which extends a selection of whole lines while the engine is in its lines
// mode.
std::optional<int> plainMove(int engineMessage);

// Whether the command deletes the selection (Delete, Backspace).
bool deletesSelection(int engineMessage);
