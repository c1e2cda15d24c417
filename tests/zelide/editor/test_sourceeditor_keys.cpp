// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>

#include "core/files/documentfile.h"
#include "editor/display/editorgutter.h"
#include "editor/editing/editorkeys.h"
#include "editor/sourceeditor.h"

namespace {

using Sci = QsciScintillaBase;

struct Keystroke {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = kCtrl | kShift;
constexpr Qt::KeyboardModifiers kAltShift = kAlt | kShift;

struct KeyCase {
    const char* name;
    QByteArray text;
    EnginePosition anchor;
    EnginePosition caret;
    std::vector<Keystroke> keys;
    QByteArray expectedText;
    EnginePosition expectedCaret;  // -1: not checked
};

std::ostream& operator<<(std::ostream& out, const KeyCase& keyCase) {
    return out << keyCase.name;
}

const KeyCase kKeyCases[] = {
    {"TabInsertsNothing", "abc", 1, 1, {{Qt::Key_Tab}}, "abc", 1},
    {"ShiftTabInsertsNothing", "abc", 1, 1, {{Qt::Key_Backtab, kShift}}, "abc", 1},
    {"Typing", "ac", 1, 1, {{Qt::Key_B}}, "abc", 2},
    {"Delete", "abc", 1, 1, {{Qt::Key_Delete}}, "ac", 1},
    {"Backspace", "abc", 1, 1, {{Qt::Key_Backspace}}, "bc", 0},
    {"ShiftBackspace", "abc", 1, 1, {{Qt::Key_Backspace, kShift}}, "bc", 0},
    {"CtrlBackspacePreviousWord", "foo bar", 7, 7, {{Qt::Key_Backspace, kCtrl}}, "foo ", 4},
    {"CtrlTWord", "foo bar", 0, 0, {{Qt::Key_T, kCtrl}}, " bar", 0},
    {"CtrlYLine", "one\ntwo\nthree", 5, 5, {{Qt::Key_Y, kCtrl}}, "one\nthree", -1},
    {"CtrlShiftYToLineEnd", "one\ntwo\n", 5, 5, {{Qt::Key_Y, kCtrlShift}}, "one\nt\n", 5},
    // A text without a line end takes a new document's CR LF.
    {"ReturnBreaksLine", "ab", 1, 1, {{Qt::Key_Return}}, "a\r\nb", 3},
    {"CtrlMBreaksLine", "ab", 1, 1, {{Qt::Key_M, kCtrl}}, "a\r\nb", 3},
    {"AutoIndent", "  ab", 4, 4, {{Qt::Key_Return}}, "  ab\r\n  ", 8},
    {"CtrlNInsertsLineCaretStays", "ab", 1, 1, {{Qt::Key_N, kCtrl}}, "a\r\nb", 1},
    {"InsertTogglesOverwrite",
     "abc",
     0,
     0,
     {{Qt::Key_Insert}, {Qt::Key_X}, {Qt::Key_Insert}, {Qt::Key_Y}},
     "xybc",
     2},
    {"IndentBlock", "a\nb\nc", 0, 3, {{Qt::Key_I, kCtrlShift}}, "  a\n  b\nc", -1},
    {"IndentStopsBeforeLineStart", "a\nb\n", 0, 2, {{Qt::Key_I, kCtrlShift}}, "  a\nb\n", -1},
    {"UnindentBlock", "    a\n b\nc", 0, 8, {{Qt::Key_U, kCtrlShift}}, "  a\nb\nc", -1},
    {"CtrlZUndo", "abc", 3, 3, {{Qt::Key_D}, {Qt::Key_Z, kCtrl}}, "abc", -1},
    {"AltBackspaceUndo", "abc", 3, 3, {{Qt::Key_D}, {Qt::Key_Backspace, kAlt}}, "abc", -1},
    {"CtrlShiftZRedo",
     "abc",
     3,
     3,
     {{Qt::Key_D}, {Qt::Key_Z, kCtrl}, {Qt::Key_Z, kCtrlShift}},
     "abcd",
     -1},
    {"AltShiftBackspaceRedo",
     "abc",
     3,
     3,
     {{Qt::Key_D}, {Qt::Key_Z, kCtrl}, {Qt::Key_Backspace, kAltShift}},
     "abcd",
     -1},
    {"CtrlASelectsAll", "ab\ncd", 1, 1, {{Qt::Key_A, kCtrl}, {Qt::Key_Delete}}, "", 0},
    {"CtrlCCtrlV", "ab", 0, 2, {{Qt::Key_C, kCtrl}, {Qt::Key_End}, {Qt::Key_V, kCtrl}}, "abab", 4},
    {"CtrlInsertShiftInsert",
     "ab",
     0,
     2,
     {{Qt::Key_Insert, kCtrl}, {Qt::Key_End}, {Qt::Key_Insert, kShift}},
     "abab",
     4},
    {"CtrlXCuts", "abc", 0, 2, {{Qt::Key_X, kCtrl}, {Qt::Key_End}, {Qt::Key_V, kCtrl}}, "cab", 3},
    {"ShiftDeleteCuts",
     "abc",
     0,
     2,
     {{Qt::Key_Delete, kShift}, {Qt::Key_End}, {Qt::Key_V, kCtrl}},
     "cab",
     3},
    {"ShiftRightSelects", "abc", 0, 0, {{Qt::Key_Right, kShift}, {Qt::Key_X}}, "xbc", 1},
    {"CtrlLeftWord", "foo bar", 7, 7, {{Qt::Key_Left, kCtrl}}, "foo bar", 4},
    {"CtrlRightWord", "foo bar", 0, 0, {{Qt::Key_Right, kCtrl}}, "foo bar", 4},
    {"CtrlShiftLeftSelectsWord",
     "foo bar",
     7,
     7,
     {{Qt::Key_Left, kCtrlShift}, {Qt::Key_X}},
     "foo x",
     5},
    {"CtrlHomeEnd", "a\nb\nc", 2, 2, {{Qt::Key_End, kCtrl}}, "a\nb\nc", 5},
    {"CtrlHome", "a\nb\nc", 2, 2, {{Qt::Key_Home, kCtrl}}, "a\nb\nc", 0},
    {"HomeEnd", "ab\ncd", 4, 4, {{Qt::Key_Home}}, "ab\ncd", 3},
    {"End", "ab\ncd", 3, 3, {{Qt::Key_End}}, "ab\ncd", 5},
    {"MatchingBracket", "(ab)", 0, 0, {{Qt::Key_B, kCtrlShift}}, "(ab)", 3},
    {"MatchingBracketBeforeCaret", "x(a[b])", 7, 7, {{Qt::Key_B, kCtrlShift}}, "x(a[b])", 1},
    {"MatchingBracketNone", "ab", 1, 1, {{Qt::Key_B, kCtrlShift}}, "ab", 1},
    {"BookmarkSetAndGo",
     "l0\nl1\nl2\n",
     6,
     6,
     {{Qt::Key_3, kCtrlShift}, {Qt::Key_Home, kCtrl}, {Qt::Key_3, kCtrl}},
     "l0\nl1\nl2\n",
     6},
    {"UnsetBookmarkStays", "l0\nl1\n", 3, 3, {{Qt::Key_7, kCtrl}}, "l0\nl1\n", 3},
    {"CaretBeyondLineEnd", "ab\n", 2, 2, {{Qt::Key_Right}, {Qt::Key_X}}, "ab x\n", 4},
};

class EditorKeys : public ::testing::TestWithParam<KeyCase> {
protected:
    SourceEditor m_editor;
};

TEST_P(EditorKeys, KeyHasItsEffect) {
    const KeyCase& keyCase = GetParam();
    m_editor.loadDocument(decodeDocumentBytes(keyCase.text));
    sendToEngine(m_editor, Sci::SCI_SETSEL, keyCase.anchor, keyCase.caret);
    for (const Keystroke& keystroke : keyCase.keys) {
        QTest::keyClick(&m_editor, keystroke.key, keystroke.modifiers);
    }
    EXPECT_EQ(m_editor.editorBytes(), keyCase.expectedText);
    if (keyCase.expectedCaret >= 0) {
        EXPECT_EQ(sendToEngine(m_editor, Sci::SCI_GETCURRENTPOS), keyCase.expectedCaret);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EditorKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

class EditorKeyState : public ::testing::Test {
protected:
    void load(const QByteArray& text) { m_editor.loadDocument(decodeDocumentBytes(text)); }
    EnginePosition send(unsigned int message, EnginePosition wParam = 0,
                        EnginePosition lParam = 0) {
        return sendToEngine(m_editor, message, wParam, lParam);
    }
    SourceEditor m_editor;
};

TEST_F(EditorKeyState, SelectionModes) {
    load("abc\ndef\n");
    send(Sci::SCI_SETSEL, 1, 5);
    const struct {
        Qt::Key key;
        SelectionMode mode;
        EnginePosition engineMode;
    } modes[] = {{Qt::Key_C, SelectionMode::Column, Sci::SC_SEL_RECTANGLE},
                 {Qt::Key_L, SelectionMode::Lines, Sci::SC_SEL_LINES},
                 {Qt::Key_N, SelectionMode::Normal, Sci::SC_SEL_STREAM}};
    for (const auto& mode : modes) {
        QTest::keyClick(&m_editor, mode.key, kCtrlShift);
        EXPECT_EQ(m_editor.selectionMode(), mode.mode);
        EXPECT_EQ(send(Sci::SCI_GETSELECTIONMODE), mode.engineMode);
        EXPECT_EQ(send(Sci::SCI_GETMOVEEXTENDSSELECTION), 0);
    }
    QTest::keyClick(&m_editor, Qt::Key_Right);
    EXPECT_TRUE(send(Sci::SCI_GETSELECTIONEMPTY));
}

TEST_F(EditorKeyState, LineModeSelectsNoLineUntilAKeyExtendsTheSelection) {
    load("abc\ndef\n");
    send(Sci::SCI_GOTOPOS, 5);
    QTest::keyClick(&m_editor, Qt::Key_L, kCtrlShift);
    EXPECT_TRUE(send(Sci::SCI_GETSELECTIONEMPTY));
    QTest::keyClick(&m_editor, Qt::Key_X);
    EXPECT_EQ(m_editor.editorBytes(), "abc\ndxef\n");
    QTest::keyClick(&m_editor, Qt::Key_Delete);
    EXPECT_EQ(m_editor.editorBytes(), "abc\ndxf\n");
}

TEST_F(EditorKeyState, InColumnModeShiftArrowsExtendAColumnAndPlainArrowsMove) {
    load("abc\ndef\nghi\n");
    send(Sci::SCI_GOTOPOS, 1);
    QTest::keyClick(&m_editor, Qt::Key_C, kCtrlShift);
    QTest::keyClick(&m_editor, Qt::Key_Down, kShift);
    QTest::keyClick(&m_editor, Qt::Key_Right, kShift);
    EXPECT_TRUE(send(Sci::SCI_SELECTIONISRECTANGLE));
    EXPECT_EQ(send(Sci::SCI_GETSELECTIONS), 2);
    QTest::keyClick(&m_editor, Qt::Key_Delete);
    EXPECT_EQ(m_editor.editorBytes(), "ac\ndf\nghi\n");
    QTest::keyClick(&m_editor, Qt::Key_Right);
    EXPECT_TRUE(send(Sci::SCI_GETSELECTIONEMPTY));
    QTest::keyClick(&m_editor, Qt::Key_Up, kShift);
    EXPECT_TRUE(send(Sci::SCI_SELECTIONISRECTANGLE));
}

struct LineModeCase {
    const char* name;
    const char* text;
    EnginePosition caret;
    std::vector<Keystroke> selecting;
    const char* afterDelete;
};

void PrintTo(const LineModeCase& lineCase, std::ostream* out) {
    *out << lineCase.name;
}

class LineMode : public EditorKeyState, public ::testing::WithParamInterface<LineModeCase> {};

TEST_P(LineMode, ShiftKeysSelectWholeLinesAndDeleteRemovesThem) {
    const LineModeCase& c = GetParam();
    load(c.text);
    send(Sci::SCI_GOTOPOS, c.caret);
    QTest::keyClick(&m_editor, Qt::Key_L, kCtrlShift);
    for (const Keystroke& keystroke : c.selecting) {
        QTest::keyClick(&m_editor, keystroke.key, keystroke.modifiers);
    }
    QTest::keyClick(&m_editor, Qt::Key_Delete);
    EXPECT_EQ(m_editor.editorBytes(), c.afterDelete);
    m_editor.undo();
    EXPECT_EQ(m_editor.editorBytes(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineMode,
    ::testing::Values(
        LineModeCase{
            "TwoLinesDown", "one\ntwo\nthree\nfour\n", 5, {{Qt::Key_Down, kShift}}, "one\nfour\n"},
        LineModeCase{"OneLineByShiftRight",
                     "one\ntwo\nthree\n",
                     4,
                     {{Qt::Key_Right, kShift}},
                     "one\nthree\n"},
        LineModeCase{"AllLinesUpwards",
                     "one\ntwo\nthree\n",
                     9,
                     {{Qt::Key_Up, kShift}, {Qt::Key_Up, kShift}},
                     ""},
        LineModeCase{"LastLineWithoutLineEnd", "one\ntwo", 5, {{Qt::Key_End, kShift}}, "one"},
        LineModeCase{"CrLfLines", "a\r\nb\r\nc\r\n", 3, {{Qt::Key_Down, kShift}}, "a\r\n"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(EditorKeyState, AltShiftArrowsSelectAColumn) {
    load("abc\ndef\nghi\n");
    send(Sci::SCI_GOTOPOS, 1);
    QTest::keyClick(&m_editor, Qt::Key_Down, kAltShift);
    QTest::keyClick(&m_editor, Qt::Key_Right, kAltShift);
    EXPECT_TRUE(send(Sci::SCI_SELECTIONISRECTANGLE));
    QTest::keyClick(&m_editor, Qt::Key_C, kCtrl);
    QTest::keyClick(&m_editor, Qt::Key_Delete);
    EXPECT_EQ(m_editor.editorBytes(), "ac\ndf\nghi\n");
}

TEST_F(EditorKeyState, CtrlAltShiftEndSelectsAColumnToTheTextEnd) {
    load("abc\ndef\n");
    send(Sci::SCI_GOTOPOS, 1);
    QTest::keyClick(&m_editor, Qt::Key_End, kCtrl | kAlt | kShift);
    EXPECT_TRUE(send(Sci::SCI_SELECTIONISRECTANGLE));
    EXPECT_EQ(send(Sci::SCI_GETRECTANGULARSELECTIONCARET), 8);
}

TEST_F(EditorKeyState, CtrlUpDownScrollWithoutMovingTheCaret) {
    m_editor.resize(400, 200);
    load(QByteArray(200, '\n'));
    send(Sci::SCI_GOTOPOS, 5);
    QTest::keyClick(&m_editor, Qt::Key_Down, kCtrl);
    QTest::keyClick(&m_editor, Qt::Key_Down, kCtrl);
    EXPECT_EQ(send(Sci::SCI_GETFIRSTVISIBLELINE), 2);
    QTest::keyClick(&m_editor, Qt::Key_Up, kCtrl);
    EXPECT_EQ(send(Sci::SCI_GETFIRSTVISIBLELINE), 1);
    EXPECT_EQ(send(Sci::SCI_GETCURRENTPOS), 5);
}

TEST_F(EditorKeyState, CtrlPageKeysGoToTheVisiblePagesEdges) {
    m_editor.resize(400, 200);
    load(QByteArray(200, '\n'));
    send(Sci::SCI_SETFIRSTVISIBLELINE, 10);
    send(Sci::SCI_GOTOPOS, 12);  // visible, so nothing scrolls
    QTest::keyClick(&m_editor, Qt::Key_PageDown, kCtrl);
    const EnginePosition bottomLine = 10 + send(Sci::SCI_LINESONSCREEN) - 1;
    EXPECT_EQ(send(Sci::SCI_LINEFROMPOSITION, send(Sci::SCI_GETCURRENTPOS)), bottomLine);
    QTest::keyClick(&m_editor, Qt::Key_PageUp, kCtrlShift);
    EXPECT_EQ(send(Sci::SCI_GETCURRENTPOS), 10);
    EXPECT_EQ(send(Sci::SCI_GETANCHOR), bottomLine);
}

TEST_F(EditorKeyState, AltMTogglesHighlightOfTheWordAtTheCaret) {
    load("foo bar foo food\n");
    send(Sci::SCI_GOTOPOS, 1);
    QTest::keyClick(&m_editor, Qt::Key_M, kAlt);
    EXPECT_TRUE(m_editor.isWordHighlightOn());
    const EnginePosition indicator = EditorWordHighlight::kIndicator;
    for (const EnginePosition position : {0, 2, 8, 10}) {
        EXPECT_EQ(send(Sci::SCI_INDICATORVALUEAT, indicator, position), 1) << position;
    }
    for (const EnginePosition position : {4, 12, 15}) {
        EXPECT_EQ(send(Sci::SCI_INDICATORVALUEAT, indicator, position), 0) << position;
    }
    QTest::keyClick(&m_editor, Qt::Key_M, kAlt);
    EXPECT_FALSE(m_editor.isWordHighlightOn());
    EXPECT_EQ(send(Sci::SCI_INDICATORVALUEAT, indicator, 0), 0);
}

TEST(EditorKeyDigits, CtrlShiftDigitIsFoundWhateverSymbolTheLayoutMade) {
    const struct {
        int key;
        quint32 scanCode;
        quint32 virtualKey;
        bool x11;
        int digit;
    } cases[] = {
        {Qt::Key_5, 0, 0, false, 5},
        {Qt::Key_Exclam, 10, 0x21, true, 1},      // X11: Shift+1 is '!'
        {Qt::Key_ParenRight, 19, 0x29, true, 0},  // X11: Shift+0 is ')'
        {Qt::Key_Exclam, 0x02, 0x31, false, 1},   // Windows: the virtual key is the digit
        {Qt::Key_Q, 16, 0x51, false, -1},         // a letter is no digit
        {Qt::Key_Exclam, 10, 0x21, false, -1},    // scan codes mean digits on X11 only
    };
    for (const auto& keyCase : cases) {
        EXPECT_EQ(digitOfKey(keyCase.key, keyCase.scanCode, keyCase.virtualKey, keyCase.x11),
                  keyCase.digit)
            << keyCase.key;
    }
}

TEST(EditorKeyTable, EveryBindingIsFoundByItsKeys) {
    const KeyBinding* undo = findKeyBinding(QKeyCombination(kCtrl, Qt::Key_Z));
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->command, EditorCommand::Undo);
    EXPECT_EQ(findKeyBinding(QKeyCombination(kCtrl, Qt::Key_F)), nullptr);
    EXPECT_EQ(findKeyBinding(QKeyCombination(kCtrl, Qt::Key_R)), nullptr);
    EXPECT_EQ(findKeyBinding(QKeyCombination(Qt::NoModifier, Qt::Key_Tab)), nullptr);
}

class EditorInWindow : public ::testing::Test {
protected:
    void SetUp() override {
        m_editor = new SourceEditor;
        m_window.setCentralWidget(m_editor);
        m_window.resize(600, 400);
        for (const auto& [keys, action] :
             {std::pair{QKeySequence(kCtrl | Qt::Key_X), &m_cut},
              std::pair{QKeySequence(kCtrl | Qt::Key_F), &m_find},
              std::pair{QKeySequence(kCtrl | Qt::Key_R), &m_replace}}) {
            action->setShortcut(keys);
            m_window.addAction(action);
        }
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        QApplication::setActiveWindow(&m_window);  // no window manager needed
        m_editor->setFocus();
        m_editor->loadDocument(decodeDocumentBytes("abc def\nghi\n"));
    }

    EnginePosition send(unsigned int message, EnginePosition wParam = 0,
                        EnginePosition lParam = 0) {
        return sendToEngine(*m_editor, message, wParam, lParam);
    }

    QPoint pointOf(EnginePosition position) {
        return {static_cast<int>(send(Sci::SCI_POINTXFROMPOSITION, 0, position)),
                static_cast<int>(send(Sci::SCI_POINTYFROMPOSITION, 0, position)) + 2};
    }

    QMainWindow m_window;
    SourceEditor* m_editor = nullptr;
    QAction m_cut;
    QAction m_find;
    QAction m_replace;
};

TEST_F(EditorInWindow, EditorKeysWinOverWindowShortcutsButFindAndReplaceReachTheWindow) {
    QSignalSpy cut(&m_cut, &QAction::triggered);
    QSignalSpy find(&m_find, &QAction::triggered);
    QSignalSpy replace(&m_replace, &QAction::triggered);
    send(Sci::SCI_SETSEL, 0, 3);
    QTest::keyClick(m_editor, Qt::Key_X, kCtrl);
    EXPECT_EQ(cut.count(), 0);
    EXPECT_EQ(m_editor->editorBytes(), " def\nghi\n");
    QTest::keyClick(m_editor, Qt::Key_F, kCtrl);
    QTest::keyClick(m_editor, Qt::Key_R, kCtrl);
    EXPECT_EQ(find.count(), 1);
    EXPECT_EQ(replace.count(), 1);
}

TEST_F(EditorInWindow, AltDragSelectsAColumnAndCtrlClickIsAPlainClick) {
    QWidget* viewport = m_editor->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, kAlt, pointOf(1));
    QTest::mouseMove(viewport, pointOf(11));
    QTest::mouseRelease(viewport, Qt::LeftButton, kAlt, pointOf(11));
    EXPECT_TRUE(send(Sci::SCI_SELECTIONISRECTANGLE));
    QTest::mouseClick(viewport, Qt::LeftButton, kCtrl, pointOf(2));
    EXPECT_FALSE(send(Sci::SCI_SELECTIONISRECTANGLE));
    EXPECT_EQ(send(Sci::SCI_GETCURRENTPOS), 2);
}

TEST_F(EditorInWindow, DoubleClickSelectsTheWord) {
    // A double click arrives as a click followed by a double-click event.
    QTest::mouseClick(m_editor->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(5));
    QTest::mouseDClick(m_editor->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(5));
    EXPECT_EQ(send(Sci::SCI_GETSELECTIONSTART), 4);
    EXPECT_EQ(send(Sci::SCI_GETSELECTIONEND), 7);
}

TEST_F(EditorInWindow, WordHighlightFollowsScrollingAndTyping) {
    QByteArray text;
    for (int line = 0; line < 300; ++line) {
        text += "foo bar\n";
    }
    m_editor->loadDocument(decodeDocumentBytes(text));
    const EnginePosition indicator = EditorWordHighlight::kIndicator;
    const EnginePosition farLine = send(Sci::SCI_POSITIONFROMLINE, 250);
    QTest::keyClick(m_editor, Qt::Key_M, kAlt);
    EXPECT_EQ(send(Sci::SCI_INDICATORVALUEAT, indicator, 0), 1);
    EXPECT_EQ(send(Sci::SCI_INDICATORVALUEAT, indicator, farLine), 0);  // off screen
    send(Sci::SCI_SETFIRSTVISIBLELINE, 245);
    m_editor->viewport()->repaint();
    EXPECT_EQ(send(Sci::SCI_INDICATORVALUEAT, indicator, farLine), 1);
    send(Sci::SCI_GOTOPOS, farLine + 4);  // before "bar"
    QTest::keyClicks(m_editor, QStringLiteral("foo "));
    m_editor->viewport()->repaint();
    EXPECT_EQ(send(Sci::SCI_INDICATORVALUEAT, indicator, farLine + 4), 1);
    send(Sci::SCI_GOTOPOS, farLine + 1);  // "foo" becomes "fo": no longer the word
    QTest::keyClick(m_editor, Qt::Key_Delete);
    m_editor->viewport()->repaint();
    EXPECT_EQ(send(Sci::SCI_INDICATORVALUEAT, indicator, farLine), 0);
}

TEST_F(EditorInWindow, AClickInTheGutterDoesNothing) {
    send(Sci::SCI_GOTOPOS, 2);
    const QPoint inLineNumbers(EditorGutter::designedWidth(GutterPart::Marks) + 2, pointOf(9).y());
    QTest::mouseClick(m_editor->viewport(), Qt::LeftButton, Qt::NoModifier, inLineNumbers);
    EXPECT_EQ(send(Sci::SCI_GETCURRENTPOS), 2);
    EXPECT_TRUE(send(Sci::SCI_GETSELECTIONEMPTY));
}

TEST_F(EditorInWindow, RightClickShowsNoMenu) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, pointOf(1),
                            m_editor->mapToGlobal(pointOf(1)));
    QApplication::sendEvent(m_editor, &event);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(EditorInWindow, MiddleButtonPastesThePrimarySelection) {
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard->supportsSelection()) {
        GTEST_SKIP() << "this platform has no primary selection";
    }
    clipboard->setText(QStringLiteral("X"), QClipboard::Selection);
    QTest::mouseClick(m_editor->viewport(), Qt::MiddleButton, Qt::NoModifier, pointOf(0));
    EXPECT_EQ(m_editor->editorBytes(), "Xabc def\nghi\n");
}

}  // namespace
