// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The editor's key table: which key with which modifiers runs which command.

#include <QKeyCombination>
#include <QKeyEvent>

enum class EditorCommand {
    Engine,  // the editing engine's own command; the binding's argument is its message
    Undo,
    Redo,
    InsertLineKeepCaret,
    IndentBlock,
    UnindentBlock,
    PageTop,
    PageBottom,
    PageTopExtend,
    PageBottomExtend,
    ColumnToPageTop,
    ColumnToPageBottom,
    ColumnToTextStart,
    ColumnToTextEnd,
    MatchingBracket,
    ToggleWordHighlight,
    NormalSelectionMode,
    ColumnSelectionMode,
    LineSelectionMode,
    GoToBookmark,  // the argument is the bookmark's number
    SetBookmark,
};

struct KeyBinding {
    QKeyCombination keys;
    EditorCommand command;
    int argument = 0;
};

// The key and the Shift, Ctrl and Alt modifiers of an event; a digit typed
// with Ctrl+Shift is given as the digit key whatever symbol the layout made.
QKeyCombination editorKeysOf(const QKeyEvent& event);

// The digit 0 to 9 on the key, or -1. With X11 key codes the digit row is
// recognised by position, since Shift turns the digits into symbols there.
int digitOfKey(int key, quint32 nativeScanCode, quint32 nativeVirtualKey, bool x11KeyCodes);

// nullptr when the keys are not bound.
const KeyBinding* findKeyBinding(QKeyCombination keys);
