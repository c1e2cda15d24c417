// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>

#include "core/files/documentfile.h"
#include "editor/editing/editorreplace.h"
#include "editor/editing/editorsearchtext.h"
#include "editor/sourceeditor.h"

namespace {

using Sci = QsciScintillaBase;

constexpr ChangeMark kNone = ChangeMark::None;
constexpr ChangeMark kUnsaved = ChangeMark::Unsaved;
constexpr ChangeMark kSaved = ChangeMark::Saved;

class ReplaceFixture {
protected:
    void load(const QByteArray& fileBytes) {
        m_editor.loadDocument(decodeDocumentBytes(fileBytes));
    }

    EnginePosition send(unsigned int message, EnginePosition wParam = 0,
                        EnginePosition lParam = 0) {
        return sendToEngine(m_editor, message, wParam, lParam);
    }

    void insertAtStart(const char* text) {
        sendTextToEngine(m_editor, Sci::SCI_INSERTTEXT, 0, text);
    }

    // Insertions one after the other at the end are one undo step.
    void insertAtEnd(const char* text) {
        sendTextToEngine(m_editor, Sci::SCI_INSERTTEXT, send(Sci::SCI_GETLENGTH), text);
    }

    void undoTimes(int times) {
        for (int undo = 0; undo < times; ++undo) {
            m_editor.undo();
        }
    }

    std::vector<ChangeMark> marks() {
        std::vector<ChangeMark> lineMarks;
        lineMarks.reserve(static_cast<std::size_t>(m_editor.lines()));
        for (int line = 0; line < m_editor.lines(); ++line) {
            lineMarks.push_back(m_editor.changeMarkOfLine(line));
        }
        return lineMarks;
    }

    // Every occurrence of the word, one search going on after the other.
    static std::vector<ByteRange> occurrences(QByteArrayView text, QByteArrayView word) {
        std::vector<ByteRange> ranges;
        for (qsizetype at = text.indexOf(word); at >= 0 && !word.isEmpty();
             at = text.indexOf(word, at + word.size())) {
            ranges.push_back({at, at + word.size()});
        }
        return ranges;
    }

    EnginePosition replaceWord(QByteArrayView word, QByteArrayView replacement) {
        return m_editor.replaceRanges(occurrences(m_editor.editorText(), word), replacement);
    }

    SourceEditor m_editor;
};

class ReplaceAllTest : public ReplaceFixture, public ::testing::Test {};

struct ReplaceCase {
    const char* name;
    QByteArray text;
    QByteArray word;
    QByteArray replacement;
    QByteArray expectedText;
    EnginePosition expectedCount;
};

std::ostream& operator<<(std::ostream& out, const ReplaceCase& replaceCase) {
    return out << replaceCase.name;
}

const ReplaceCase kReplaceCases[] = {
    {"LongerReplacement", "value = value + 1\n", "value", "amount", "amount = amount + 1\n", 2},
    {"ShorterReplacement", "amount+amount", "amount", "x", "x+x", 2},
    {"EqualLength", "abc abc", "abc", "xyz", "xyz xyz", 2},
    {"EmptyReplacementDeletes", "a-b-c", "-", "", "abc", 2},
    {"BackToBack", "aaaa", "aa", "b", "bb", 2},
    {"AtStartAndEnd", "x y x", "x", "EnginePosition", "EnginePosition y EnginePosition", 2},
    {"WholeText", "value", "value", "amount", "amount", 1},
    {"Utf8", "caf\xC3\xA9 = caf\xC3\xA9\n", "caf\xC3\xA9", "th\xC3\xA9",
     "th\xC3\xA9 = th\xC3\xA9\n", 2},
    {"NulBytes", QByteArray("a\0value\0b", 9), "value", QByteArray("v\0", 2),
     QByteArray("a\0v\0\0b", 6), 1},
    {"Latin1File", "caf\xE9 x\xE9 x", "x", "\xC3\xBF", "caf\xC3\xA9 \xC3\xBF\xC3\xA9 \xC3\xBF", 2},
    {"ReplacementBreaksLines", "a;b;c", ";", "\n", "a\nb\nc", 2},
    {"WordSpansLines", "a\r\nb\r\n", "\r\n", " ", "a b ", 2},
};

class ReplaceAllCases : public ReplaceFixture, public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAllCases, ReplacesUndoesAndRedoes) {
    const ReplaceCase& replaceCase = GetParam();
    load(replaceCase.text);
    const QByteArray loaded = m_editor.editorBytes();
    EXPECT_EQ(replaceWord(replaceCase.word, replaceCase.replacement), replaceCase.expectedCount);
    EXPECT_EQ(m_editor.editorBytes(), replaceCase.expectedText);
    for (int round = 0; round < 2; ++round) {
        m_editor.undo();
        EXPECT_EQ(m_editor.editorBytes(), loaded);
        m_editor.redo();
        EXPECT_EQ(m_editor.editorBytes(), replaceCase.expectedText);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ReplaceAllCases, ::testing::ValuesIn(kReplaceCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Ranges of different lengths and texts, as a search that ignores case
// finds them (the Kelvin sign is k), each get their own text back.
TEST_F(ReplaceAllTest, RangesOfDifferentTextsUndoEachToItsOwn) {
    const QByteArray text(
        "\xE2\x84\xAA"
        "elvin kelvin KELVIN.");
    load(text);
    EXPECT_EQ(m_editor.replaceRanges({{0, 8}, {9, 15}, {16, 22}}, "K"), 3);
    EXPECT_EQ(m_editor.editorBytes(), "K K K.");
    m_editor.undo();
    EXPECT_EQ(m_editor.editorBytes(), text);
    m_editor.redo();
    EXPECT_EQ(m_editor.editorBytes(), "K K K.");
}

TEST_F(ReplaceAllTest, NoRangesChangeNothing) {
    load("abc");
    EXPECT_EQ(m_editor.replaceRanges({}, "x"), 0);
    EXPECT_EQ(m_editor.editorBytes(), "abc");
    EXPECT_FALSE(m_editor.isUndoAvailable());
}

// A replacement joined to the one before undoes and redoes with it, the
// later one taken back first.
TEST_F(ReplaceAllTest, AJoinedReplacementIsPartOfTheStepBefore) {
    load("ab ab ab");
    insertAtEnd("!");
    m_editor.replaceRanges({{0, 2}}, "xyz");
    EXPECT_EQ(m_editor.replaceRanges({{4, 6}, {7, 9}}, "c", true), 2);
    EXPECT_EQ(m_editor.editorBytes(), "xyz c c!");
    m_editor.undo();
    EXPECT_EQ(m_editor.editorBytes(), "ab ab ab!");
    m_editor.redo();
    EXPECT_EQ(m_editor.editorBytes(), "xyz c c!");
    m_editor.undo();
    m_editor.undo();
    EXPECT_EQ(m_editor.editorBytes(), "ab ab ab");
}

TEST_F(ReplaceAllTest, AfterAnotherEditAJoinMakesAStepOfItsOwn) {
    load("ab ab");
    m_editor.replaceRanges({{0, 2}}, "x");
    insertAtEnd("!");
    m_editor.replaceRanges({{2, 4}}, "y", true);
    EXPECT_EQ(m_editor.editorBytes(), "x y!");
    m_editor.undo();
    EXPECT_EQ(m_editor.editorBytes(), "x ab!");
    m_editor.redo();
    m_editor.replaceRanges({{0, 1}}, "z");
    m_editor.undo();
    m_editor.replaceRanges({{2, 3}}, "w", true);  // the step before was undone
    EXPECT_EQ(m_editor.editorBytes(), "x w!");
    m_editor.undo();
    EXPECT_EQ(m_editor.editorBytes(), "x y!");
}

TEST_F(ReplaceAllTest, NoOccurrenceChangesNothingAndMakesNoStep) {
    load("abc\n");
    send(Sci::SCI_DOCUMENTEND);
    QTest::keyClicks(&m_editor, QStringLiteral("d"));
    QSignalSpy changed(&m_editor, &SourceEditor::documentChanged);
    EXPECT_EQ(replaceWord("value", "amount"), 0);
    EXPECT_EQ(m_editor.editorBytes(), "abc\nd");
    EXPECT_EQ(changed.count(), 0);
    m_editor.undo();  // the insertion before
    EXPECT_EQ(m_editor.editorBytes(), "abc\n");
    EXPECT_FALSE(m_editor.isUndoAvailable());
}

TEST_F(ReplaceAllTest, ReadOnlyTextIsLeftAlone) {
    load("value");
    m_editor.setReadOnly(true);
    EXPECT_EQ(replaceWord("value", "amount"), 0);
    EXPECT_EQ(m_editor.editorBytes(), "value");
    EXPECT_FALSE(m_editor.isUndoAvailable());
}

// Observable sign that the engine keeps no action per replacement: one undo
// takes back all of them, the next one the edit before.
TEST_F(ReplaceAllTest, IsOneUndoStepBetweenTypedEdits) {
    QByteArray text;
    for (int line = 0; line < 1000; ++line) {
        text += "value = value * 2\n";
    }
    load(text);
    insertAtEnd("a");
    EXPECT_EQ(replaceWord("value", "amount"), 2000);
    const QByteArray replaced = m_editor.editorBytes();
    insertAtEnd("b");
    m_editor.undo();
    EXPECT_EQ(m_editor.editorBytes(), replaced);
    m_editor.undo();
    EXPECT_EQ(m_editor.editorBytes(), text + "a");
    m_editor.undo();
    EXPECT_EQ(m_editor.editorBytes(), text);
    EXPECT_FALSE(m_editor.isUndoAvailable());
    m_editor.redo();
    m_editor.redo();
    m_editor.redo();
    EXPECT_EQ(m_editor.editorBytes(), replaced + "b");
    EXPECT_FALSE(m_editor.isRedoAvailable());
}

TEST_F(ReplaceAllTest, SuccessiveReplacementsUndoInTurn) {
    load("value value\n");
    EXPECT_EQ(replaceWord("value", "amount"), 2);
    EXPECT_EQ(replaceWord("amount", "sum"), 2);
    m_editor.undo();
    EXPECT_EQ(m_editor.editorBytes(), "amount amount\n");
    m_editor.undo();
    EXPECT_EQ(m_editor.editorBytes(), "value value\n");
    m_editor.redo();
    m_editor.redo();
    EXPECT_EQ(m_editor.editorBytes(), "sum sum\n");
}

TEST_F(ReplaceAllTest, AnEditAfterUndoEndsTheRedoHistory) {
    load("value\n");
    replaceWord("value", "amount");
    m_editor.undo();
    insertAtEnd("x");
    EXPECT_FALSE(m_editor.isRedoAvailable());
    m_editor.redo();
    EXPECT_EQ(m_editor.editorBytes(), "value\nx");
    EXPECT_EQ(replaceWord("x", "y"), 1);
    m_editor.undo();
    EXPECT_EQ(m_editor.editorBytes(), "value\nx");
    m_editor.undo();
    EXPECT_EQ(m_editor.editorBytes(), "value\n");
}

TEST_F(ReplaceAllTest, LoadingAnotherDocumentForgetsTheStep) {
    load("value\n");
    replaceWord("value", "amount");
    load("value\n");
    EXPECT_FALSE(m_editor.isUndoAvailable());
    m_editor.undo();
    EXPECT_EQ(m_editor.editorBytes(), "value\n");
    replaceWord("value", "x");
    m_editor.clearDocument();
    m_editor.undo();
    EXPECT_TRUE(m_editor.editorBytes().isEmpty());
}

TEST_F(ReplaceAllTest, ModifiedFlagAndSavePointAsForTypedEdits) {
    load("value\n");
    QSignalSpy modification(&m_editor, &QsciScintilla::modificationChanged);
    replaceWord("value", "amount");
    EXPECT_TRUE(m_editor.isDocumentModified());
    ASSERT_EQ(modification.count(), 1);
    EXPECT_TRUE(modification.at(0).at(0).toBool());
    m_editor.undo();
    EXPECT_FALSE(m_editor.isDocumentModified());
    m_editor.redo();
    EXPECT_TRUE(m_editor.isDocumentModified());
    m_editor.markSaved();
    EXPECT_FALSE(m_editor.isDocumentModified());
    m_editor.undo();
    EXPECT_TRUE(m_editor.isDocumentModified());
    m_editor.redo();
    EXPECT_FALSE(m_editor.isDocumentModified());
}

TEST_F(ReplaceAllTest, TouchedLinesGetChangeMarks) {
    load("value\nother\nx = value\nlast\n");
    replaceWord("value", "amount");
    EXPECT_EQ(marks(), (std::vector{kUnsaved, kNone, kUnsaved, kNone, kNone}));
    m_editor.markSaved();
    EXPECT_EQ(marks(), (std::vector{kSaved, kNone, kSaved, kNone, kNone}));
    m_editor.undo();  // the lines change again
    EXPECT_EQ(marks(), (std::vector{kUnsaved, kNone, kUnsaved, kNone, kNone}));
}

TEST_F(ReplaceAllTest, LinesAReplacementAddsAreMarked) {
    load("a;b\nc\n");
    replaceWord(";", "\n\n");
    EXPECT_EQ(m_editor.editorBytes(), "a\n\nb\nc\n");
    EXPECT_EQ(marks(), (std::vector{kUnsaved, kUnsaved, kUnsaved, kNone, kNone}));
}

TEST_F(ReplaceAllTest, DocumentChangedOnceForEachStep) {
    load("value value\n");
    QSignalSpy changed(&m_editor, &SourceEditor::documentChanged);
    replaceWord("value", "amount");
    EXPECT_EQ(changed.count(), 1);
    m_editor.undo();
    EXPECT_EQ(changed.count(), 2);
    m_editor.redo();
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(ReplaceAllTest, CaretStaysWithTheTextAroundIt) {
    load("value x value y");
    send(Sci::SCI_GOTOPOS, 14);  // before "y"
    replaceWord("value", "amount");
    EXPECT_EQ(send(Sci::SCI_GETCURRENTPOS), 16);
    m_editor.undo();
    EXPECT_EQ(send(Sci::SCI_GETCURRENTPOS), 14);
    send(Sci::SCI_GOTOPOS, 6);  // before "x"
    m_editor.redo();
    EXPECT_EQ(send(Sci::SCI_GETCURRENTPOS), 7);
}

TEST_F(ReplaceAllTest, CountsAsOneStepAgainstTheUndoLimit) {
    load("value\n");
    replaceWord("value", "amount");
    for (int edit = 1; edit < SourceEditor::kUndoLimit; ++edit) {
        insertAtStart("x");  // each a step of its own
    }
    undoTimes(SourceEditor::kUndoLimit);
    EXPECT_EQ(m_editor.editorBytes(), "value\n");
}

TEST_F(ReplaceAllTest, IsOutOfReachPastTheUndoLimit) {
    load("value\n");
    replaceWord("value", "amount");
    for (int edit = 0; edit < SourceEditor::kUndoLimit; ++edit) {
        insertAtStart("x");
    }
    undoTimes(SourceEditor::kUndoLimit + 1);
    EXPECT_EQ(m_editor.editorBytes(), "amount\n");
}

struct UndoKeysCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool redo;
};

std::ostream& operator<<(std::ostream& out, const UndoKeysCase& keysCase) {
    return out << keysCase.name;
}

const UndoKeysCase kUndoKeys[] = {
    {"CtrlZ", Qt::Key_Z, Qt::ControlModifier, false},
    {"AltBackspace", Qt::Key_Backspace, Qt::AltModifier, false},
    {"CtrlShiftZ", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, true},
    {"AltShiftBackspace", Qt::Key_Backspace, Qt::AltModifier | Qt::ShiftModifier, true},
};

class ReplaceAllUndoKeys : public ReplaceFixture, public ::testing::TestWithParam<UndoKeysCase> {};

TEST_P(ReplaceAllUndoKeys, KeyUndoesOrRedoesTheWholeStep) {
    const UndoKeysCase& keysCase = GetParam();
    load("value value\n");
    replaceWord("value", "amount");
    if (keysCase.redo) {
        m_editor.undo();
    }
    QTest::keyClick(&m_editor, keysCase.key, keysCase.modifiers);
    EXPECT_EQ(m_editor.editorBytes(), keysCase.redo ? "amount amount\n" : "value value\n");
}

INSTANTIATE_TEST_SUITE_P(Table, ReplaceAllUndoKeys, ::testing::ValuesIn(kUndoKeys),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ReplaceAllTest, EnginesOwnUndoMessageIsCompletedInTheEventLoop) {
    load("value\n");
    replaceWord("value", "amount");
    QSignalSpy changed(&m_editor, &SourceEditor::documentChanged);
    send(Sci::SCI_UNDO);
    ASSERT_TRUE(changed.wait(1000));
    EXPECT_EQ(m_editor.editorBytes(), "value\n");
}

// The editor as the find and replace commands' text.
class SearchTextTest : public ReplaceFixture, public ::testing::Test {
protected:
    std::vector<QString> run(SearchState& state, const SearchRequest& request) {
        std::vector<QString> messages;
        const auto record = [&](const SearchMessage& message) { messages.push_back(message.text); };
        if (request.dialog == SearchDialog::Replace && request.replaceAll) {
            replaceCommand(state, m_text, request, record);
        } else {
            searchStep(state, m_text, request, record);
        }
        return messages;
    }

    EditorSearchText m_text{m_editor};
};

TEST_F(SearchTextTest, SelectsWithTheCaretAtTheEnd) {
    load("abc def");
    m_text.select({4, 7});
    EXPECT_EQ(m_editor.selectedText(), QStringLiteral("def"));
    EXPECT_EQ(send(Sci::SCI_GETCURRENTPOS), 7);
    send(Sci::SCI_SETSEL, 3, 1);
    EXPECT_EQ(m_text.selection(), (ByteRange{1, 3}));
}

// The search counts what the editor shows as characters: "é😀 café x"
// holds é in two bytes and 😀 in four (and two offsets).
TEST_F(SearchTextTest, FindsAndCountsCharactersAsTheEditorShowsThem) {
    load("\xC3\xA9\xF0\x9F\x98\x80 caf\xC3\xA9 CAF\xC3\x89");
    SearchState state;
    run(state, {SearchDialog::Find, QStringLiteral("caf\u00E9"), {}, false, false});
    EXPECT_EQ(m_editor.selectedText(), QStringLiteral("caf\u00E9"));
    EXPECT_EQ(state.fPos, 8);
    run(state, {SearchDialog::Find, QStringLiteral("caf\u00E9"), {}, false, false});
    EXPECT_EQ(m_editor.selectedText(), QStringLiteral("CAF\u00C9"));
    EXPECT_EQ(state.fPos, 13);
}

TEST_F(SearchTextTest, ALatin1FileIsSearchedInItsCharacters) {
    load("caf\xE9 x\xE9 X");  // not UTF-8: read as Latin-1
    SearchState state{5, false};
    run(state, {SearchDialog::Find, QStringLiteral("x\u00C9"), {}, false, false});
    EXPECT_EQ(m_editor.selectedText(), QStringLiteral("x\u00E9"));
    EXPECT_EQ(state.fPos, 7);
}

TEST_F(SearchTextTest, ReplacingTheSelectionPutsTheCaretAfterIt) {
    load("abc def");
    m_text.select({4, 7});
    m_text.replaceSelection("\xF0\x9F\x98\x80!");
    EXPECT_EQ(m_editor.editorBytes(), "abc \xF0\x9F\x98\x80!");
    EXPECT_EQ(m_text.selection(), (ByteRange{9, 9}));
    m_editor.undo();
    EXPECT_EQ(m_editor.editorBytes(), "abc def");
}

TEST_F(SearchTextTest, TheMainSelectionOfAColumnIsReplaced) {
    load("abc\nabc\n");
    send(Sci::SCI_SETRECTANGULARSELECTIONANCHOR, 1);
    send(Sci::SCI_SETRECTANGULARSELECTIONCARET, 6);  // "b" on both lines, the caret below
    EXPECT_EQ(m_text.selection(), (ByteRange{5, 6}));
    m_text.replaceSelection("X");
    EXPECT_EQ(m_editor.editorBytes(), "abc\naXc\n");
}

// The whole replace command on the editor: the first replacement and the
// rest are one step of the editor's undo history.
TEST_F(SearchTextTest, ReplaceAllIsUndoneByOneUndo) {
    load("Value value\nVALUE x \xC3\xA9value\n");
    insertAtEnd("!");
    const QByteArray typed = m_editor.editorBytes();
    SearchState state;
    const std::vector<QString> messages = run(
        state,
        {SearchDialog::Replace, QStringLiteral("value"), QStringLiteral("\u00E9"), false, true});
    const QByteArray replaced("\xC3\xA9 \xC3\xA9\n\xC3\xA9 x \xC3\xA9\xC3\xA9\n!");
    EXPECT_EQ(m_editor.editorBytes(), replaced);
    EXPECT_EQ(messages, std::vector<QString>{QStringLiteral("4  replacements made.")});
    EXPECT_EQ(m_text.selection(), (ByteRange{15, 15}));  // after the last one
    m_editor.undo();
    EXPECT_EQ(m_editor.editorBytes(), typed);
    m_editor.redo();
    EXPECT_EQ(m_editor.editorBytes(), replaced);
    m_editor.undo();
    m_editor.undo();
    EXPECT_EQ(m_editor.editorBytes(), "Value value\nVALUE x \xC3\xA9value\n");
}

TEST(EditorSearchTextFocus, MakesTheEditorTheWindowsActiveControl) {
    QMainWindow window;
    auto* editor = new SourceEditor(&window);
    window.setCentralWidget(editor);
    EditorSearchText text(*editor);
    text.focus();
    EXPECT_EQ(window.focusWidget(), editor);
}

}  // namespace
