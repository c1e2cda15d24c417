// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "editor/editing/editorreplace.h"
#include "editor/sourceeditor.h"

namespace {

using Sci = QsciScintillaBase;

constexpr ReplaceOptions kExactWord{.matchCase = true, .wholeWord = true};
constexpr ReplaceOptions kExact{.matchCase = true, .wholeWord = false};
constexpr ReplaceOptions kAnyCaseWord{.matchCase = false, .wholeWord = true};
constexpr ReplaceOptions kAnyCase{.matchCase = false, .wholeWord = false};

constexpr ChangeMark kNone = ChangeMark::None;
constexpr ChangeMark kUnsaved = ChangeMark::Unsaved;
constexpr ChangeMark kSaved = ChangeMark::Saved;

class ReplaceFixture {
protected:
    void load(const QByteArray& fileBytes) {
        m_editor.loadDocument(decodeDocumentBytes(fileBytes));
    }

    long send(unsigned int message, long wParam = 0, long lParam = 0) {
        return m_editor.SendScintilla(message, static_cast<unsigned long>(wParam), lParam);
    }

    void insertAtStart(const char* text) { m_editor.SendScintilla(Sci::SCI_INSERTTEXT, 0UL, text); }

    // Insertions one after the other at the end are one undo step.
    void insertAtEnd(const char* text) {
        m_editor.SendScintilla(Sci::SCI_INSERTTEXT,
                               static_cast<unsigned long>(send(Sci::SCI_GETLENGTH)), text);
    }

    void undoTimes(int times) {
        for (int undo = 0; undo < times; ++undo) {
            m_editor.undo();
        }
    }

    std::vector<ChangeMark> marks() {
        std::vector<ChangeMark> lineMarks;
        for (int line = 0; line < m_editor.lines(); ++line) {
            lineMarks.push_back(m_editor.changeMarkOfLine(line));
        }
        return lineMarks;
    }

    // Where the engine's own search finds the word, each search going on
    // from the end of the occurrence before.
    std::vector<qsizetype> engineOccurrences(const QByteArray& word, ReplaceOptions options) {
        send(Sci::SCI_SETSEARCHFLAGS, (options.matchCase ? Sci::SCFIND_MATCHCASE : 0) |
                                          (options.wholeWord ? Sci::SCFIND_WHOLEWORD : 0));
        std::vector<qsizetype> positions;
        for (long from = 0;;) {
            send(Sci::SCI_SETTARGETRANGE, from, send(Sci::SCI_GETLENGTH));
            const long found = m_editor.SendScintilla(
                Sci::SCI_SEARCHINTARGET, static_cast<unsigned long>(word.size()), word.constData());
            if (found < 0) {
                return positions;
            }
            positions.push_back(found);
            from = send(Sci::SCI_GETTARGETEND);
        }
    }

    std::vector<qsizetype> finderOccurrences(const QByteArray& word, ReplaceOptions options) {
        const WordFinder finder(word, options, CharacterClasses::ofEngine(m_editor));
        return finder.findAll(m_editor.editorText());
    }

    SourceEditor m_editor;
};

class ReplaceAllTest : public ReplaceFixture, public ::testing::Test {};

struct ReplaceCase {
    const char* name;
    QByteArray text;
    QByteArray word;
    QByteArray replacement;
    ReplaceOptions options;
    QByteArray expectedText;
    long expectedCount;
};

std::ostream& operator<<(std::ostream& out, const ReplaceCase& replaceCase) {
    return out << replaceCase.name;
}

const ReplaceCase kReplaceCases[] = {
    {"LongerReplacement", "value = value + 1\n", "value", "amount", kExactWord,
     "amount = amount + 1\n", 2},
    {"ShorterReplacement", "amount+amount", "amount", "x", kExactWord, "x+x", 2},
    {"EqualLength", "abc abc", "abc", "xyz", kExactWord, "xyz xyz", 2},
    {"EmptyReplacementDeletes", "a-b-c", "-", "", kExact, "abc", 2},
    {"WholeWordLeavesLongerWords", "value values revalue value_x value", "value", "v", kExactWord,
     "v values revalue value_x v", 2},
    {"PartsOfWordsWithoutWholeWord", "value values revalue", "value", "v", kExact, "v vs rev", 3},
    {"MatchCase", "Value value VALUE", "value", "x", kExact, "Value x VALUE", 1},
    {"AnyCaseKeepsEachSpellingForUndo", "Value value VALUE vAlue", "value", "x", kAnyCase,
     "x x x x", 4},
    {"AnyCaseWholeWord", "Value Values VALUE", "value", "x", kAnyCaseWord, "x Values x", 2},
    {"NoOverlaps", "aaa", "aa", "b", kExact, "ba", 1},
    {"BackToBack", "aaaa", "aa", "b", kExact, "bb", 2},
    {"AtStartAndEnd", "x y x", "x", "long", kExactWord, "long y long", 2},
    {"WholeText", "value", "value", "amount", kExactWord, "amount", 1},
    {"Utf8", "caf\xC3\xA9 = caf\xC3\xA9\n", "caf\xC3\xA9", "th\xC3\xA9", kExactWord,
     "th\xC3\xA9 = th\xC3\xA9\n", 2},
    {"Utf8LettersJoinWords", "\xC3\xA9x x x\xC3\xA9", "x", "y", kExactWord, "\xC3\xA9x y x\xC3\xA9",
     1},
    {"OnlyAsciiLettersFoldCase", "CAF\xC3\x89 caf\xC3\xA9 Caf\xC3\xA9", "caf\xC3\xA9", "x",
     kAnyCase, "CAF\xC3\x89 x x", 2},
    {"NulBytes", QByteArray("a\0value\0b", 9), "value", QByteArray("v\0", 2), kExactWord,
     QByteArray("a\0v\0\0b", 6), 1},
    {"Latin1File", "caf\xE9 x\xE9 x", "x", "\xC3\xBF", kExactWord, "caf\xC3\xA9 x\xC3\xA9 \xC3\xBF",
     1},
    {"ReplacementBreaksLines", "a;b;c", ";", "\n", kExact, "a\nb\nc", 2},
    {"WordSpansLines", "a\r\nb\r\n", "\r\n", " ", kExact, "a b ", 2},
    {"PunctuationWordBetweenLetters", "a+=b x+=+=", "+=", "-=", kExactWord, "a-=b x+=+=", 1},
};

class ReplaceAllCases : public ReplaceFixture, public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAllCases, ReplacesUndoesAndRedoes) {
    const ReplaceCase& replaceCase = GetParam();
    load(replaceCase.text);
    const QByteArray loaded = m_editor.editorBytes();
    EXPECT_EQ(m_editor.replaceAll(replaceCase.word, replaceCase.replacement, replaceCase.options),
              replaceCase.expectedCount);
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

struct FindCase {
    const char* name;
    QByteArray text;  // a file's bytes: any that are not UTF-8 are read as Latin-1
    QByteArray word;
};

std::ostream& operator<<(std::ostream& out, const FindCase& findCase) {
    return out << findCase.name;
}

const FindCase kFindCases[] = {
    {"PunctuationWord", "a+=b +=c x += y +=+=", "+="},
    {"PunctuationAtBothEnds", "(x)(x) (x) a.b .b. ..b", "(x)"},
    {"PunctuationThenLetter", "a.b .b. ..b .bc", ".b"},
    {"LeadingBlank", " x  x\tx", " x"},
    {"Overlapping", "aaa aa aaaa", "aa"},
    {"AsciiCase", "Value value VALUE vAlUe", "value"},
    {"NonAsciiCase", "caf\xC3\xA9 CAF\xC3\x89 Caf\xC3\xA9", "caf\xC3\xA9"},
    {"KelvinSign",
     "\xE2\x84\xAA"
     "elvin kelvin KELVIN",
     "kelvin"},
    {"Utf8Letters", "x\xC3\xA9 x \xC3\xA9x x", "x"},
    {"Utf8DashAndNoBreakSpace", "x\xE2\x80\x94x x\xC2\xA0x", "x"},
    {"Utf8MarkLineSeparatorCurrency", "x\xCC\x81 x\xE2\x80\xA8x x\xE2\x82\xACx", "x"},
    {"Utf8FormatPrivateUseIdeograph", "x\xE2\x80\x8Bx x\xEE\x80\x80x \xE4\xB8\xADx", "x"},
    {"Latin1Bytes", "x\xE9 x \xC9X x\xD7x", "x"},
    {"NulBytes", QByteArray("x\0x\0xx", 7), "x"},
    {"LineEnds", "x\r\nx\rx\nxx", "x"},
    {"UnderscoreAndDigits", "_x x_ x1 1x x", "x"},
    {"ControlCharacters", "x\x7Fx x\x01x", "x"},
};

class WordFinderMatchesEngine : public ReplaceFixture, public ::testing::TestWithParam<FindCase> {};

TEST_P(WordFinderMatchesEngine, FindsWhatTheEnginesSearchFinds) {
    const FindCase& findCase = GetParam();
    load(findCase.text);
    for (const ReplaceOptions options : {kExactWord, kExact, kAnyCaseWord, kAnyCase}) {
        SCOPED_TRACE(testing::Message()
                     << "matchCase " << options.matchCase << " wholeWord " << options.wholeWord);
        EXPECT_EQ(finderOccurrences(findCase.word, options),
                  engineOccurrences(findCase.word, options));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WordFinderMatchesEngine, ::testing::ValuesIn(kFindCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ReplaceAllTest, WholeWordsFollowTheEnginesWordCharacters) {
    load("a-b a b");
    m_editor.SendScintilla(Sci::SCI_SETWORDCHARS, 0UL, "ab-");
    EXPECT_EQ(finderOccurrences("a", kExactWord), engineOccurrences("a", kExactWord));
    EXPECT_EQ(m_editor.replaceAll("a", "x", kExactWord), 1);
    EXPECT_EQ(m_editor.editorBytes(), "a-b x b");
}

// The engine holds UTF-8, but should other bytes reach it (through its own
// messages), the finder classes them as the engine does.
TEST_F(ReplaceAllTest, WholeWordsNextToMalformedUtf8AsInTheEngine) {
    load("");
    insertAtStart("x\xFFx x\xC3x x\xE2\x82x \xA9x x\xED\xA0\x80x \xF0\x9F\x98\x80x \x80\x80x");
    for (const ReplaceOptions options : {kExactWord, kAnyCaseWord}) {
        EXPECT_EQ(finderOccurrences("x", options), engineOccurrences("x", options));
    }
}

TEST_F(ReplaceAllTest, EmptyWordFindsNothing) {
    load("abc");
    EXPECT_TRUE(finderOccurrences("", kAnyCase).empty());
    EXPECT_EQ(m_editor.replaceAll("", "x", kAnyCase), 0);
    EXPECT_EQ(m_editor.editorBytes(), "abc");
}

TEST_F(ReplaceAllTest, NoOccurrenceChangesNothingAndMakesNoStep) {
    load("abc\n");
    send(Sci::SCI_DOCUMENTEND);
    QTest::keyClicks(&m_editor, QStringLiteral("d"));
    QSignalSpy changed(&m_editor, &SourceEditor::documentChanged);
    EXPECT_EQ(m_editor.replaceAll("value", "amount", kAnyCase), 0);
    EXPECT_EQ(m_editor.editorBytes(), "abc\nd");
    EXPECT_EQ(changed.count(), 0);
    m_editor.undo();  // the insertion before
    EXPECT_EQ(m_editor.editorBytes(), "abc\n");
    EXPECT_FALSE(m_editor.isUndoAvailable());
}

TEST_F(ReplaceAllTest, ReadOnlyTextIsLeftAlone) {
    load("value");
    m_editor.setReadOnly(true);
    EXPECT_EQ(m_editor.replaceAll("value", "amount", kExact), 0);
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
    EXPECT_EQ(m_editor.replaceAll("value", "amount", kExactWord), 2000);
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
    EXPECT_EQ(m_editor.replaceAll("value", "amount", kExactWord), 2);
    EXPECT_EQ(m_editor.replaceAll("amount", "sum", kExactWord), 2);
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
    m_editor.replaceAll("value", "amount", kExactWord);
    m_editor.undo();
    insertAtEnd("x");
    EXPECT_FALSE(m_editor.isRedoAvailable());
    m_editor.redo();
    EXPECT_EQ(m_editor.editorBytes(), "value\nx");
    EXPECT_EQ(m_editor.replaceAll("x", "y", kExactWord), 1);
    m_editor.undo();
    EXPECT_EQ(m_editor.editorBytes(), "value\nx");
    m_editor.undo();
    EXPECT_EQ(m_editor.editorBytes(), "value\n");
}

TEST_F(ReplaceAllTest, LoadingAnotherDocumentForgetsTheStep) {
    load("value\n");
    m_editor.replaceAll("value", "amount", kExactWord);
    load("value\n");
    EXPECT_FALSE(m_editor.isUndoAvailable());
    m_editor.undo();
    EXPECT_EQ(m_editor.editorBytes(), "value\n");
    m_editor.replaceAll("value", "x", kExactWord);
    m_editor.clearDocument();
    m_editor.undo();
    EXPECT_TRUE(m_editor.editorBytes().isEmpty());
}

TEST_F(ReplaceAllTest, ModifiedFlagAndSavePointAsForTypedEdits) {
    load("value\n");
    QSignalSpy modification(&m_editor, &QsciScintilla::modificationChanged);
    m_editor.replaceAll("value", "amount", kExactWord);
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
    m_editor.replaceAll("value", "amount", kExactWord);
    EXPECT_EQ(marks(), (std::vector{kUnsaved, kNone, kUnsaved, kNone, kNone}));
    m_editor.markSaved();
    EXPECT_EQ(marks(), (std::vector{kSaved, kNone, kSaved, kNone, kNone}));
    m_editor.undo();  // the lines change again
    EXPECT_EQ(marks(), (std::vector{kUnsaved, kNone, kUnsaved, kNone, kNone}));
}

TEST_F(ReplaceAllTest, LinesAReplacementAddsAreMarked) {
    load("a;b\nc\n");
    m_editor.replaceAll(";", "\n\n", kExact);
    EXPECT_EQ(m_editor.editorBytes(), "a\n\nb\nc\n");
    EXPECT_EQ(marks(), (std::vector{kUnsaved, kUnsaved, kUnsaved, kNone, kNone}));
}

TEST_F(ReplaceAllTest, DocumentChangedOnceForEachStep) {
    load("value value\n");
    QSignalSpy changed(&m_editor, &SourceEditor::documentChanged);
    m_editor.replaceAll("value", "amount", kExactWord);
    EXPECT_EQ(changed.count(), 1);
    m_editor.undo();
    EXPECT_EQ(changed.count(), 2);
    m_editor.redo();
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(ReplaceAllTest, CaretStaysWithTheTextAroundIt) {
    load("value x value y");
    send(Sci::SCI_GOTOPOS, 14);  // before "y"
    m_editor.replaceAll("value", "amount", kExactWord);
    EXPECT_EQ(send(Sci::SCI_GETCURRENTPOS), 16);
    m_editor.undo();
    EXPECT_EQ(send(Sci::SCI_GETCURRENTPOS), 14);
    send(Sci::SCI_GOTOPOS, 6);  // before "x"
    m_editor.redo();
    EXPECT_EQ(send(Sci::SCI_GETCURRENTPOS), 7);
}

TEST_F(ReplaceAllTest, CountsAsOneStepAgainstTheUndoLimit) {
    load("value\n");
    m_editor.replaceAll("value", "amount", kExactWord);
    for (int edit = 1; edit < SourceEditor::kUndoLimit; ++edit) {
        insertAtStart("x");  // each a step of its own
    }
    undoTimes(SourceEditor::kUndoLimit);
    EXPECT_EQ(m_editor.editorBytes(), "value\n");
}

TEST_F(ReplaceAllTest, IsOutOfReachPastTheUndoLimit) {
    load("value\n");
    m_editor.replaceAll("value", "amount", kExactWord);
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
    m_editor.replaceAll("value", "amount", kExactWord);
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
    m_editor.replaceAll("value", "amount", kExactWord);
    QSignalSpy changed(&m_editor, &SourceEditor::documentChanged);
    send(Sci::SCI_UNDO);
    ASSERT_TRUE(changed.wait(1000));
    EXPECT_EQ(m_editor.editorBytes(), "value\n");
}

}  // namespace
