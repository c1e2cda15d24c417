// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editing/editorkeys.h"

#include <Qsci/qsciscintillabase.h>

#include <QGuiApplication>
#include <algorithm>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

constexpr Qt::KeyboardModifiers kTableModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = kCtrl | kShift;
constexpr Qt::KeyboardModifiers kAltShift = kAlt | kShift;
constexpr Qt::KeyboardModifiers kCtrlAltShift = kCtrl | kAlt | kShift;

KeyBinding engine(Qt::KeyboardModifiers modifiers, Qt::Key key, int message) {
    return {QKeyCombination(modifiers, key), EditorCommand::Engine, message};
}

KeyBinding command(Qt::KeyboardModifiers modifiers, Qt::Key key, EditorCommand editorCommand) {
    return {QKeyCombination(modifiers, key), editorCommand, 0};
}

void addCaretMovement(std::vector<KeyBinding>& table) {
    const std::vector<KeyBinding> movement = {
        engine(kNone, Qt::Key_Up, Sci::SCI_LINEUP),
        engine(kNone, Qt::Key_Down, Sci::SCI_LINEDOWN),
        engine(kNone, Qt::Key_Left, Sci::SCI_CHARLEFT),
        engine(kNone, Qt::Key_Right, Sci::SCI_CHARRIGHT),
        engine(kNone, Qt::Key_PageUp, Sci::SCI_PAGEUP),
        engine(kNone, Qt::Key_PageDown, Sci::SCI_PAGEDOWN),
        engine(kNone, Qt::Key_Home, Sci::SCI_HOME),
        engine(kNone, Qt::Key_End, Sci::SCI_LINEEND),
        engine(kShift, Qt::Key_Up, Sci::SCI_LINEUPEXTEND),
        engine(kShift, Qt::Key_Down, Sci::SCI_LINEDOWNEXTEND),
        engine(kShift, Qt::Key_Left, Sci::SCI_CHARLEFTEXTEND),
        engine(kShift, Qt::Key_Right, Sci::SCI_CHARRIGHTEXTEND),
        engine(kShift, Qt::Key_PageUp, Sci::SCI_PAGEUPEXTEND),
        engine(kShift, Qt::Key_PageDown, Sci::SCI_PAGEDOWNEXTEND),
        engine(kShift, Qt::Key_Home, Sci::SCI_HOMEEXTEND),
        engine(kShift, Qt::Key_End, Sci::SCI_LINEENDEXTEND),
        engine(kCtrl, Qt::Key_Up, Sci::SCI_LINESCROLLUP),
        engine(kCtrl, Qt::Key_Down, Sci::SCI_LINESCROLLDOWN),
        engine(kCtrl, Qt::Key_Left, Sci::SCI_WORDLEFT),
        engine(kCtrl, Qt::Key_Right, Sci::SCI_WORDRIGHT),
        command(kCtrl, Qt::Key_PageUp, EditorCommand::PageTop),
        command(kCtrl, Qt::Key_PageDown, EditorCommand::PageBottom),
        engine(kCtrl, Qt::Key_Home, Sci::SCI_DOCUMENTSTART),
        engine(kCtrl, Qt::Key_End, Sci::SCI_DOCUMENTEND),
        engine(kCtrlShift, Qt::Key_Left, Sci::SCI_WORDLEFTEXTEND),
        engine(kCtrlShift, Qt::Key_Right, Sci::SCI_WORDRIGHTEXTEND),
        command(kCtrlShift, Qt::Key_PageUp, EditorCommand::PageTopExtend),
        command(kCtrlShift, Qt::Key_PageDown, EditorCommand::PageBottomExtend),
        engine(kCtrlShift, Qt::Key_Home, Sci::SCI_DOCUMENTSTARTEXTEND),
        engine(kCtrlShift, Qt::Key_End, Sci::SCI_DOCUMENTENDEXTEND),
        engine(kAltShift, Qt::Key_Up, Sci::SCI_LINEUPRECTEXTEND),
        engine(kAltShift, Qt::Key_Down, Sci::SCI_LINEDOWNRECTEXTEND),
        engine(kAltShift, Qt::Key_Left, Sci::SCI_CHARLEFTRECTEXTEND),
        engine(kAltShift, Qt::Key_Right, Sci::SCI_CHARRIGHTRECTEXTEND),
        engine(kAltShift, Qt::Key_PageUp, Sci::SCI_PAGEUPRECTEXTEND),
        engine(kAltShift, Qt::Key_PageDown, Sci::SCI_PAGEDOWNRECTEXTEND),
        engine(kAltShift, Qt::Key_Home, Sci::SCI_HOMERECTEXTEND),
        engine(kAltShift, Qt::Key_End, Sci::SCI_LINEENDRECTEXTEND),
        command(kCtrlAltShift, Qt::Key_PageUp, EditorCommand::ColumnToPageTop),
        command(kCtrlAltShift, Qt::Key_PageDown, EditorCommand::ColumnToPageBottom),
        command(kCtrlAltShift, Qt::Key_Home, EditorCommand::ColumnToTextStart),
        command(kCtrlAltShift, Qt::Key_End, EditorCommand::ColumnToTextEnd),
    };
    table.insert(table.end(), movement.begin(), movement.end());
}

void addEditing(std::vector<KeyBinding>& table) {
    const std::vector<KeyBinding> editing = {
        engine(kCtrl, Qt::Key_X, Sci::SCI_CUT),
        engine(kShift, Qt::Key_Delete, Sci::SCI_CUT),
        engine(kCtrl, Qt::Key_C, Sci::SCI_COPY),
        engine(kCtrl, Qt::Key_Insert, Sci::SCI_COPY),
        engine(kCtrl, Qt::Key_V, Sci::SCI_PASTE),
        engine(kShift, Qt::Key_Insert, Sci::SCI_PASTE),
        command(kCtrl, Qt::Key_Z, EditorCommand::Undo),
        command(kAlt, Qt::Key_Backspace, EditorCommand::Undo),
        command(kCtrlShift, Qt::Key_Z, EditorCommand::Redo),
        command(kAltShift, Qt::Key_Backspace, EditorCommand::Redo),
        engine(kCtrl, Qt::Key_A, Sci::SCI_SELECTALL),
        engine(kNone, Qt::Key_Delete, Sci::SCI_CLEAR),
        engine(kNone, Qt::Key_Backspace, Sci::SCI_DELETEBACK),
        engine(kShift, Qt::Key_Backspace, Sci::SCI_DELETEBACK),
        engine(kCtrl, Qt::Key_Backspace, Sci::SCI_DELWORDLEFT),
        engine(kCtrl, Qt::Key_T, Sci::SCI_DELWORDRIGHTEND),
        engine(kCtrl, Qt::Key_Y, Sci::SCI_LINEDELETE),
        engine(kCtrlShift, Qt::Key_Y, Sci::SCI_DELLINERIGHT),
        engine(kNone, Qt::Key_Insert, Sci::SCI_EDITTOGGLEOVERTYPE),
        engine(kNone, Qt::Key_Return, Sci::SCI_NEWLINE),
        engine(kShift, Qt::Key_Return, Sci::SCI_NEWLINE),
        engine(kNone, Qt::Key_Enter, Sci::SCI_NEWLINE),
        engine(kCtrl, Qt::Key_M, Sci::SCI_NEWLINE),
        command(kCtrl, Qt::Key_N, EditorCommand::InsertLineKeepCaret),
        command(kCtrlShift, Qt::Key_I, EditorCommand::IndentBlock),
        command(kCtrlShift, Qt::Key_U, EditorCommand::UnindentBlock),
        command(kCtrlShift, Qt::Key_N, EditorCommand::NormalSelectionMode),
        command(kCtrlShift, Qt::Key_C, EditorCommand::ColumnSelectionMode),
        command(kCtrlShift, Qt::Key_L, EditorCommand::LineSelectionMode),
        command(kCtrlShift, Qt::Key_B, EditorCommand::MatchingBracket),
        command(kAlt, Qt::Key_M, EditorCommand::ToggleWordHighlight),
    };
    table.insert(table.end(), editing.begin(), editing.end());
}

void addBookmarks(std::vector<KeyBinding>& table) {
    for (int digit = 0; digit <= 9; ++digit) {
        const auto key = static_cast<Qt::Key>(Qt::Key_0 + digit);
        table.push_back({QKeyCombination(kCtrl, key), EditorCommand::GoToBookmark, digit});
        table.push_back({QKeyCombination(kCtrlShift, key), EditorCommand::SetBookmark, digit});
    }
}

const std::vector<KeyBinding>& keyTable() {
    static const std::vector<KeyBinding> table = [] {
        std::vector<KeyBinding> bindings;
        addCaretMovement(bindings);
        addEditing(bindings);
        addBookmarks(bindings);
        return bindings;
    }();
    return table;
}

bool usesX11KeyCodes() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

}  // namespace

int digitOfKey(int key, quint32 nativeScanCode, quint32 nativeVirtualKey, bool x11KeyCodes) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return key - Qt::Key_0;
    }
    if (nativeVirtualKey >= '0' && nativeVirtualKey <= '9') {
        return static_cast<int>(nativeVirtualKey - '0');
    }
    // X11 key codes 10 to 19 are the digit row 1, 2, ..., 9, 0.
    constexpr quint32 kFirstDigitRowCode = 10;
    constexpr quint32 kLastDigitRowCode = 19;
    if (x11KeyCodes && nativeScanCode >= kFirstDigitRowCode &&
        nativeScanCode <= kLastDigitRowCode) {
        return static_cast<int>((nativeScanCode - kFirstDigitRowCode + 1) % 10);
    }
    return -1;
}

QKeyCombination editorKeysOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & kTableModifiers;
    if (modifiers == kCtrlShift) {
        const int digit = digitOfKey(event.key(), event.nativeScanCode(), event.nativeVirtualKey(),
                                     usesX11KeyCodes());
        if (digit >= 0) {
            return QKeyCombination(modifiers, static_cast<Qt::Key>(Qt::Key_0 + digit));
        }
    }
    return QKeyCombination(modifiers, static_cast<Qt::Key>(event.key()));
}

const KeyBinding* findKeyBinding(QKeyCombination keys) {
    const auto& table = keyTable();
    const auto found = std::find_if(table.begin(), table.end(), [keys](const KeyBinding& binding) {
        return binding.keys == keys;
    });
    return found == table.end() ? nullptr : &*found;
}
