// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <limits>

#include "addressspacelimit.h"
#include "core/files/documentfile.h"
#include "core/files/regularfile.h"
#include "document_cases.h"
#include "editor/display/editorgutter.h"
#include "editor/editoraccessible.h"
#include "editor/editorengine.h"
#include "editor/sourceeditor.h"

namespace {

using Sci = QsciScintillaBase;

class SourceEditorTest : public ::testing::Test {
protected:
    void load(const QByteArray& fileBytes) {
        m_editor.loadDocument(decodeDocumentBytes(fileBytes));
    }

    EnginePosition send(unsigned int message, EnginePosition wParam = 0,
                        EnginePosition lParam = 0) {
        return sendToEngine(m_editor, message, wParam, lParam);
    }

    void placeCaret(EnginePosition position) {
        send(Sci::SCI_GOTOPOS, position);
        send(Sci::SCI_CHOOSECARETX);
    }

    void typeText(const QString& text) { QTest::keyClicks(&m_editor, text); }

    // One key press that brings the character, as a keyboard sends it.
    void typeCharacter(const QString& character) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(&m_editor, &press);
        QApplication::sendEvent(&m_editor, &release);
    }

    std::vector<ChangeMark> marks() {
        std::vector<ChangeMark> lineMarks;
        lineMarks.reserve(static_cast<std::size_t>(m_editor.lines()));
        for (int line = 0; line < m_editor.lines(); ++line) {
            lineMarks.push_back(m_editor.changeMarkOfLine(line));
        }
        return lineMarks;
    }

    SourceEditor m_editor;
};

constexpr ChangeMark kNone = ChangeMark::None;
constexpr ChangeMark kUnsaved = ChangeMark::Unsaved;
constexpr ChangeMark kSaved = ChangeMark::Saved;

TEST_F(SourceEditorTest, EveryKindOfFileRoundTripsThroughTheEditor) {
    QTemporaryDir folder;
    for (const DecodeCase& decodeCase : decodeCases()) {
        SCOPED_TRACE(decodeCase.name);
        const QString source = folder.filePath(QStringLiteral("in.zel"));
        const QString target = folder.filePath(QStringLiteral("out.zel"));
        ASSERT_EQ(writeDocumentFile(source, decodeCase.fileBytes, newDocumentFormat()), QString());
        QByteArray read;
        ASSERT_EQ(readRegularFile(source, SourceEditor::kTextLimit, read), QString());
        m_editor.loadDocument(decodeDocumentBytes(read));
        EXPECT_EQ(send(Sci::SCI_GETCODEPAGE), Sci::SC_CP_UTF8);
        ASSERT_EQ(writeDocumentFile(target, m_editor.editorText(), m_editor.documentFormat()),
                  QString());
        QByteArray written;
        ASSERT_EQ(readRegularFile(target, SourceEditor::kTextLimit, written), QString());
        EXPECT_EQ(written, decodeCase.fileBytes);
    }
}

TEST_F(SourceEditorTest, EnterInsertsTheFilesLineEnd) {
    const struct {
        QByteArray file;
        QByteArray afterEnter;
    } cases[] = {{"a\r\nb", "a\r\n\r\nb"}, {"a\nb", "a\n\nb"}, {"a\rb", "a\r\rb"}};
    for (const auto& lineEndCase : cases) {
        load(lineEndCase.file);
        placeCaret(1);
        QTest::keyClick(&m_editor, Qt::Key_Return);
        EXPECT_EQ(m_editor.editorBytes(), lineEndCase.afterEnter);
    }
}

TEST_F(SourceEditorTest, NulBytesSurviveEditing) {
    load(QByteArray("a\0b\n", 4));
    placeCaret(4);
    typeText(QStringLiteral("c"));
    EXPECT_EQ(m_editor.editorBytes(), QByteArray("a\0b\nc", 5));
}

TEST_F(SourceEditorTest, FilesThatAreNotUtf8AreEditedAsLatin1Characters) {
    load("caf\xE9\n");
    EXPECT_EQ(m_editor.editorBytes(), QByteArray("caf\xC3\xA9\n"));
    placeCaret(6);
    typeCharacter(QStringLiteral("\u20AC"));
    EXPECT_EQ(m_editor.editorBytes(), QByteArray("caf\xC3\xA9\n\xE2\x82\xAC"));
    EXPECT_FALSE(m_editor.documentFormat().utf8);
}

TEST_F(SourceEditorTest, CharactersBeyondTheBasicPlaneCanBeTyped) {
    for (const char32_t character : {U'\U0001D11E', U'\U0001F600'}) {
        load("");
        typeCharacter(QString::fromUcs4(&character, 1));
        EXPECT_EQ(m_editor.editorBytes(), QString::fromUcs4(&character, 1).toUtf8());
    }
}

TEST_F(SourceEditorTest, TheDocumentsFormatCanChange) {
    load("caf\xE9\r\n");
    DocumentFormat format = m_editor.documentFormat();
    format.utf8 = true;
    m_editor.setDocumentFormat(format);
    EXPECT_TRUE(m_editor.documentFormat().utf8);
    EXPECT_EQ(m_editor.documentFormat().lineEnds, LineEndStyle::CrLf);
    EXPECT_EQ(m_editor.editorBytes(), QByteArray("caf\xC3\xA9\r\n"));
}

TEST_F(SourceEditorTest, StartsEmptyUnmodifiedInANewDocumentsFormat) {
    EXPECT_TRUE(m_editor.editorBytes().isEmpty());
    EXPECT_FALSE(m_editor.isDocumentModified());
    EXPECT_EQ(m_editor.documentFormat().lineEnds, newDocumentFormat().lineEnds);
    EXPECT_EQ(m_editor.accessibleName(), QStringLiteral("Editor"));
}

TEST_F(SourceEditorTest, TextIsReadAndSetThroughTheEditorsOwnAccessibleInterface) {
    // The same text from a UTF-8 file and from a Latin-1 one.
    for (const QByteArray& file : {QByteArray("caf\xC3\xA9\nx"), QByteArray("caf\xE9\nx")}) {
        SCOPED_TRACE(file.toStdString());
        load(file);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&m_editor);
        ASSERT_NE(accessible, nullptr);
        // Not the engine's interface, which counts the whole text on every change.
        EXPECT_NE(dynamic_cast<EditorAccessible*>(accessible), nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Editor"));
        QAccessibleTextInterface* text = accessible->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->characterCount(), 6);
        EXPECT_EQ(text->text(0, 4), QStringLiteral("caf\u00E9"));
        accessible->editableTextInterface()->insertText(4, QStringLiteral("s\u20AC"));
        EXPECT_EQ(m_editor.editorBytes(), "caf\xC3\xA9s\xE2\x82\xAC\nx");
        EXPECT_EQ(text->text(4, 6), QStringLiteral("s\u20AC"));
        accessible->setText(QAccessible::Value, QStringLiteral("new"));
        EXPECT_EQ(m_editor.editorBytes(), "new");
        EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("new"));
    }
}

// Accessible offsets count UTF-16 code units, as QString does, so a
// character beyond the Basic Multilingual Plane counts twice.
TEST_F(SourceEditorTest, AccessibleOffsetsCountAsQStringDoes) {
    load(
        "a\xF0\x9F\x98\x80"
        "b\n");
    QAccessibleTextInterface* text =
        QAccessible::queryAccessibleInterface(&m_editor)->textInterface();
    ASSERT_NE(text, nullptr);
    const QString expected = QString::fromUtf8(
        "a\xF0\x9F\x98\x80"
        "b\n");
    EXPECT_EQ(text->characterCount(), expected.size());
    EXPECT_EQ(text->text(3, 4), QStringLiteral("b"));
    text->setCursorPosition(3);
    EXPECT_EQ(send(Sci::SCI_GETCURRENTPOS), 5);
    EXPECT_EQ(text->cursorPosition(), 3);
}

TEST_F(SourceEditorTest, TextSettings) {
    const QFontInfo font(m_editor.font());
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.fixedPitch());
    EXPECT_EQ(m_editor.fontPointSize(), 11);  // 19 pixels at 120 dpi
    EXPECT_EQ(send(Sci::SCI_STYLEGETBOLD, 0), 1);
    EXPECT_EQ(send(Sci::SCI_STYLEGETFORE, 0), 0);  // black
    EXPECT_EQ(send(Sci::SCI_GETTABWIDTH), 4);
    EXPECT_EQ(send(Sci::SCI_GETEDGEMODE), Sci::EDGE_LINE);
    EXPECT_EQ(send(Sci::SCI_GETEDGECOLUMN), 80);
    EXPECT_EQ(send(Sci::SCI_GETVIEWWS), Sci::SCWS_INVISIBLE);
    EXPECT_EQ(m_editor.lexer(), nullptr);
    EXPECT_FALSE(m_editor.overwriteMode());
    EXPECT_TRUE(m_editor.autoIndent());
    EXPECT_EQ(m_editor.braceMatching(), QsciScintilla::SloppyBraceMatch);
    EXPECT_TRUE(send(Sci::SCI_GETVIRTUALSPACEOPTIONS) & Sci::SCVS_USERACCESSIBLE);
    EXPECT_EQ(m_editor.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(m_editor.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(m_editor.viewport()->cursor().shape(), Qt::IBeamCursor);
    EXPECT_FALSE(m_editor.focusPolicy() & Qt::TabFocus);
}

TEST_F(SourceEditorTest, FontSizeIsSetAndReadInPoints) {
    for (const int points : {8, 14, 22}) {
        m_editor.setFontPointSize(points);
        EXPECT_EQ(m_editor.fontPointSize(), points);
        EXPECT_EQ(send(Sci::SCI_STYLEGETSIZE, 0), points);
        EXPECT_EQ(send(Sci::SCI_STYLEGETBOLD, 0), 1);
    }
}

TEST_F(SourceEditorTest, GutterHasFivePartsOfTheDesignedWidths) {
    EXPECT_EQ(send(Sci::SCI_GETMARGINS), 5);
    const struct {
        GutterPart part;
        EnginePosition type;
        EnginePosition width;
    } parts[] = {
        {GutterPart::Marks, Sci::SC_MARGIN_SYMBOL, 24},
        {GutterPart::ChangeMarks, Sci::SC_MARGIN_SYMBOL, 4},
        {GutterPart::Separator, Sci::SC_MARGIN_COLOUR, 3},
        {GutterPart::FoldMarks, Sci::SC_MARGIN_SYMBOL, 10},
    };
    for (const auto& part : parts) {
        const auto margin = static_cast<EnginePosition>(part.part);
        EXPECT_EQ(send(Sci::SCI_GETMARGINTYPEN, margin), part.type);
        EXPECT_EQ(send(Sci::SCI_GETMARGINWIDTHN, margin), part.width);
    }
    EXPECT_EQ(send(Sci::SCI_GETMARGINTYPEN, 1), Sci::SC_MARGIN_NUMBER);
    EXPECT_EQ(EditorGutter::designedWidth(GutterPart::LineNumbers), 18);
    EnginePosition total = 0;
    for (EnginePosition margin = 0; margin < 5; ++margin) {
        total += EditorGutter::designedWidth(static_cast<GutterPart>(margin));
    }
    EXPECT_EQ(total, 59);  // 74 design pixels
    EXPECT_EQ(send(Sci::SCI_GETMARGINBACKN, 3), 0xFFFFFF);
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    EXPECT_EQ(send(Sci::SCI_STYLEGETBACK, Sci::STYLE_LINENUMBER),
              buttonFace.red() | (buttonFace.green() << 8) | (buttonFace.blue() << 16));
}

TEST_F(SourceEditorTest, LineNumbersWidenAsTheTextGrows) {
    const EnginePosition twoDigits = send(Sci::SCI_GETMARGINWIDTHN, 1);
    EXPECT_GE(twoDigits, EditorGutter::designedWidth(GutterPart::LineNumbers));
    load(QByteArray(99, '\n'));  // 100 lines
    const EnginePosition threeDigits = send(Sci::SCI_GETMARGINWIDTHN, 1);
    EXPECT_GT(threeDigits, twoDigits);
    placeCaret(0);
    typeText(QStringLiteral("x"));
    QTest::keyClick(&m_editor, Qt::Key_Return);  // 101 lines: still three digits
    EXPECT_EQ(send(Sci::SCI_GETMARGINWIDTHN, 1), threeDigits);
    load(QByteArray(9999, '\n'));
    EXPECT_GT(send(Sci::SCI_GETMARGINWIDTHN, 1), threeDigits);
    m_editor.clearDocument();
    EXPECT_EQ(send(Sci::SCI_GETMARGINWIDTHN, 1), twoDigits);
}

TEST_F(SourceEditorTest, LineNumbersGrowAndShrinkWithTheTextAndAlwaysFit) {
    load(QByteArray(12344, '\n'));  // 12345 lines: five digits
    EnginePosition numberSizeBefore = 0;
    for (int points = 8; points <= 22; ++points) {
        SCOPED_TRACE(points);
        m_editor.setFontPointSize(points);
        const EnginePosition numberSize =
            send(Sci::SCI_STYLEGETSIZEFRACTIONAL, Sci::STYLE_LINENUMBER);
        EXPECT_GT(numberSize, numberSizeBefore);
        numberSizeBefore = numberSize;
        const EnginePosition digitsWidth =
            sendTextToEngine(m_editor, Sci::SCI_TEXTWIDTH, Sci::STYLE_LINENUMBER, "99999");
        EXPECT_GT(send(Sci::SCI_GETMARGINWIDTHN, 1), digitsWidth);
    }
    m_editor.setFontPointSize(8);
    EXPECT_EQ(send(Sci::SCI_STYLEGETSIZEFRACTIONAL, Sci::STYLE_LINENUMBER),
              std::lround(8 * 8 / 11.4 * double{Sci::SC_FONT_SIZE_MULTIPLIER}));
}

TEST_F(SourceEditorTest, ModifiedFlag) {
    load("abc\n");
    EXPECT_FALSE(m_editor.isDocumentModified());
    m_editor.setDocumentModified(true);  // without an edit, as after Open
    EXPECT_TRUE(m_editor.isDocumentModified());
    m_editor.markSaved();
    EXPECT_FALSE(m_editor.isDocumentModified());
    typeText(QStringLiteral("x"));
    EXPECT_TRUE(m_editor.isDocumentModified());
    m_editor.setDocumentModified(false);
    EXPECT_FALSE(m_editor.isDocumentModified());
    m_editor.setDocumentModified(true);
    load("other\n");
    EXPECT_FALSE(m_editor.isDocumentModified());
}

TEST_F(SourceEditorTest, LoadEmptiesUndoHistory) {
    load("abc\n");
    EXPECT_FALSE(m_editor.isUndoAvailable());
    typeText(QStringLiteral("x"));
    EXPECT_TRUE(m_editor.isUndoAvailable());
    load("def\n");
    EXPECT_FALSE(m_editor.isUndoAvailable());
    m_editor.undo();
    EXPECT_EQ(m_editor.editorBytes(), "def\n");
}

// A text of several pieces, with a line end across the first cut and a
// character of two bytes across the second; taken as a whole, and given to
// the editor as its own (whose memory is given back as it is taken in).
TEST_F(SourceEditorTest, ALargeTextIsTakenInPiecesAsAWhole) {
    constexpr qsizetype kPiece = SourceEditor::kLoadPiece;
    QByteArray text(2 * kPiece + 100, 'a');
    text[kPiece - 1] = '\r';
    text[kPiece] = '\n';
    text[2 * kPiece - 1] = '\xC3';
    text[2 * kPiece] = '\xA9';
    text[2 * kPiece + 50] = '\n';
    for (const bool owned : {false, true}) {
        SCOPED_TRACE(owned ? "owned" : "shared");
        QByteArray given = text;
        given.detach();
        DecodedDocument document{owned ? std::move(given) : text, newDocumentFormat()};
        EXPECT_EQ(m_editor.loadDocument(std::move(document)), SourceEditor::LoadEnd::Loaded);
        EXPECT_TRUE(m_editor.editorText() == text);
        EXPECT_EQ(m_editor.lines(), 3);
        EXPECT_EQ(send(Sci::SCI_POSITIONFROMLINE, 1), kPiece + 1);
        EXPECT_EQ(send(Sci::SCI_POSITIONFROMLINE, 2), 2 * kPiece + 51);
    }
}

TEST_F(SourceEditorTest, ClearDocumentEmptiesEverything) {
    load(kBom + "caf\xC3\xA9\r\n");
    typeText(QStringLiteral("x"));
    m_editor.clearDocument();
    EXPECT_TRUE(m_editor.editorBytes().isEmpty());
    EXPECT_FALSE(m_editor.isUndoAvailable());
    EXPECT_FALSE(m_editor.isDocumentModified());
    EXPECT_EQ(m_editor.changeMarkOfLine(0), kNone);
    EXPECT_FALSE(m_editor.documentFormat().byteOrderMark);
    EXPECT_EQ(m_editor.documentFormat().lineEnds, newDocumentFormat().lineEnds);
}

TEST_F(SourceEditorTest, ReplaceWholeTextIsOneUndoableStep) {
    load("old\ntext\n");
    m_editor.replaceWholeText("print \"hello World\"\r\n");
    EXPECT_EQ(m_editor.editorBytes(), "print \"hello World\"\r\n");
    EXPECT_TRUE(m_editor.isDocumentModified());
    m_editor.undo();
    EXPECT_EQ(m_editor.editorBytes(), "old\ntext\n");
}

// The engine addresses a text below 2 GiB correctly; tried here with a limit
// of ten bytes. Every way the text can grow stops at the limit, and a
// refused edit changes nothing and is reported.
struct LimitCase {
    const char* name;
    std::function<void(SourceEditor&)> edit;
    const char* text;  // afterwards
    bool refused;
};

void PrintTo(const LimitCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class TextLimit : public SourceEditorTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(TextLimit, IsNeverPassed) {
    const LimitCase& c = GetParam();
    m_editor.setTextLimit(10);
    load("12345678");
    placeCaret(8);
    QSignalSpy reached(&m_editor, &SourceEditor::textLimitReached);
    c.edit(m_editor);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_editor.editorBytes(), QByteArray(c.text));
    EXPECT_EQ(reached.count() > 0, c.refused);
}

void sendKeys(SourceEditor& editor, const char* text) {
    QTest::keyClicks(&editor, QString::fromLatin1(text));
}

void pasteText(SourceEditor& editor, const char* text) {
    QApplication::clipboard()->setText(QString::fromLatin1(text));
    editor.paste();
}

INSTANTIATE_TEST_SUITE_P(
    Edits, TextLimit,
    ::testing::Values(
        LimitCase{"TypingUpToIt", [](SourceEditor& e) { sendKeys(e, "ab"); }, "12345678ab", false},
        LimitCase{"TypingPastIt", [](SourceEditor& e) { sendKeys(e, "abc"); }, "12345678ab", true},
        LimitCase{"PastingUpToIt", [](SourceEditor& e) { pasteText(e, "ab"); }, "12345678ab",
                  false},
        LimitCase{"PastingPastIt", [](SourceEditor& e) { pasteText(e, "abc"); }, "12345678", true},
        LimitCase{"PastingWithCtrlV",
                  [](SourceEditor& e) {
                      QApplication::clipboard()->setText(QStringLiteral("abc"));
                      QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
                  },
                  "12345678", true},
        LimitCase{"PastingInPlaceOfASelection",
                  [](SourceEditor& e) {
                      sendToEngine(e, Sci::SCI_SETSEL, 0, 3);
                      pasteText(e, "abcde");
                  },
                  "abcde45678", false},
        LimitCase{"InsertingThroughTheEngine",
                  [](SourceEditor& e) { sendTextToEngine(e, Sci::SCI_INSERTTEXT, 0, "abc"); },
                  "12345678", true},
        LimitCase{"ReplacingTheWholeText",
                  [](SourceEditor& e) { e.replaceWholeText("abcdefghijk"); }, "12345678", true},
        LimitCase{"ReplacingRangesPastIt",
                  [](SourceEditor& e) {
                      EXPECT_EQ(e.replaceRanges({{0, 1}, {2, 3}}, "xyz"), 0);
                  },
                  "12345678", true},
        LimitCase{"ReplacingRangesUpToIt",
                  [](SourceEditor& e) {
                      EXPECT_EQ(e.replaceRanges({{0, 1}}, "xyz"), 1);
                  },
                  "xyz2345678", false},
        LimitCase{"LoadingPastIt",
                  [](SourceEditor& e) {
                      EXPECT_EQ(e.loadDocument(decodeDocumentBytes("abcdefghijk")),
                                SourceEditor::LoadEnd::BeyondTheLimit);
                  },
                  "12345678", false},
        LimitCase{"LoadingUpToIt",
                  [](SourceEditor& e) {
                      EXPECT_EQ(e.loadDocument(decodeDocumentBytes("abcdefghij")),
                                SourceEditor::LoadEnd::Loaded);
                  },
                  "abcdefghij", false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SourceEditorTest, AnInsertionRefusedAtTheLimitLeavesTheTextUnchangedAndUnmarked) {
    m_editor.setTextLimit(8);
    load("12345678");
    placeCaret(8);
    for (const Qt::Key key : {Qt::Key_X, Qt::Key_Return}) {
        QTest::keyClick(&m_editor, key);
        EXPECT_EQ(m_editor.editorBytes(), QByteArray("12345678"));
        EXPECT_EQ(marks(), std::vector<ChangeMark>{kNone});
        EXPECT_FALSE(m_editor.isDocumentModified());
    }
}

struct OutOfMemoryCase {
    const char* name;
    QByteArray text;
    std::size_t room;  // beyond what the test uses
};

void PrintTo(const OutOfMemoryCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class LoadOutOfMemory : public SourceEditorTest,
                        public ::testing::WithParamInterface<OutOfMemoryCase> {};

// The loaded text goes into a document of its own: where memory runs out on
// the way, the editor shows and edits the text it had, as it had it.
TEST_P(LoadOutOfMemory, LeavesTheTextAsItWas) {
    if (!AddressSpaceLimit::available) {
        GTEST_SKIP() << "no limit on the address space here";
    }
    const OutOfMemoryCase& c = GetParam();
    load("print 1\r\nprint 2\r\n");
    placeCaret(9);
    const DecodedDocument large{c.text, newDocumentFormat()};
    SourceEditor::LoadEnd end = SourceEditor::LoadEnd::Loaded;
    {
        const AddressSpaceLimit limit(c.room);
        end = m_editor.loadDocument(large);
    }
    EXPECT_EQ(end, SourceEditor::LoadEnd::OutOfMemory);
    EXPECT_EQ(m_editor.editorBytes(), QByteArray("print 1\r\nprint 2\r\n"));
    EXPECT_EQ(send(Sci::SCI_GETLINECOUNT), 3);
    EXPECT_EQ(send(Sci::SCI_GETCURRENTPOS), 9);
    typeText(QStringLiteral("x"));
    EXPECT_EQ(m_editor.editorBytes(), QByteArray("print 1\r\nxprint 2\r\n"));
}

constexpr std::size_t MiB = std::size_t{1} << 20;

INSTANTIATE_TEST_SUITE_P(Texts, LoadOutOfMemory,
                         ::testing::Values(
                             // No room for the text itself.
                             OutOfMemoryCase{"TheText", QByteArray(256 * MiB, 'a'), 64 * MiB},
                             // Room for the text, but not for the index of its lines.
                             OutOfMemoryCase{"ItsLines", QByteArray(64 * MiB, '\n'), 160 * MiB}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SourceEditorTest, TheTextLimitIsWhatTheEngineAddresses) {
    EXPECT_EQ(m_editor.textLimit(), qsizetype{std::numeric_limits<int>::max()});
    EXPECT_TRUE(m_editor.canHold(std::numeric_limits<int>::max()));
    EXPECT_FALSE(m_editor.canHold(qsizetype{std::numeric_limits<int>::max()} + 1));
}

TEST_F(SourceEditorTest, DocumentChangedFollowsEveryChangeOfTheText) {
    load("abc\n");
    QSignalSpy changed(&m_editor, &SourceEditor::documentChanged);
    QTest::keyClick(&m_editor, Qt::Key_Right);
    EXPECT_EQ(changed.count(), 0);
    typeText(QStringLiteral("x"));
    EXPECT_EQ(changed.count(), 1);
    m_editor.undo();
    EXPECT_EQ(changed.count(), 2);
    // A change through the engine's messages is reported once back in the event loop.
    sendTextToEngine(m_editor, Sci::SCI_INSERTTEXT, 0, "y");
    EXPECT_TRUE(changed.wait(1000));
}

TEST_F(SourceEditorTest, ChangeMarksFollowEditsSavesAndUndo) {
    load("one\ntwo\nthree\n");
    EXPECT_EQ(marks(), (std::vector{kNone, kNone, kNone, kNone}));
    placeCaret(5);
    typeText(QStringLiteral("x"));
    EXPECT_EQ(marks(), (std::vector{kNone, kUnsaved, kNone, kNone}));
    m_editor.markSaved();
    EXPECT_EQ(marks(), (std::vector{kNone, kSaved, kNone, kNone}));
    placeCaret(0);
    QTest::keyClick(&m_editor, Qt::Key_Delete);
    EXPECT_EQ(marks(), (std::vector{kUnsaved, kSaved, kNone, kNone}));
    m_editor.undo();
    EXPECT_EQ(m_editor.editorBytes(), "one\ntxwo\nthree\n");
    EXPECT_EQ(marks(), (std::vector{kUnsaved, kSaved, kNone, kNone}));
    m_editor.markSaved();
    m_editor.undo();  // takes back the saved "x": the line changes again
    EXPECT_EQ(marks(), (std::vector{kSaved, kUnsaved, kNone, kNone}));
    m_editor.redo();
    EXPECT_EQ(m_editor.editorBytes(), "one\ntxwo\nthree\n");
    EXPECT_EQ(marks(), (std::vector{kSaved, kUnsaved, kNone, kNone}));
    load("one\ntwo\n");
    EXPECT_EQ(marks(), (std::vector{kNone, kNone, kNone}));
}

TEST_F(SourceEditorTest, InsertedLinesAreAllMarked) {
    load("a\nb\n");
    placeCaret(1);
    sendTextToEngine(m_editor, Sci::SCI_INSERTTEXT, 1, "1\n2\n3");
    EXPECT_EQ(m_editor.editorBytes(), "a1\n2\n3\nb\n");
    EXPECT_EQ(marks(), (std::vector{kUnsaved, kUnsaved, kUnsaved, kNone, kNone}));
}

TEST_F(SourceEditorTest, DeletedLinesLeaveTheirMarkOnTheJoinedLine) {
    load("a\nb\nc\nd\n");
    send(Sci::SCI_DELETERANGE, 1, 4);  // "\nb\nc" goes
    EXPECT_EQ(m_editor.editorBytes(), "a\nd\n");
    EXPECT_EQ(marks(), (std::vector{kUnsaved, kNone, kNone}));
}

TEST_F(SourceEditorTest, UndoStopsAfterTheLimitOfSteps) {
    load("");
    const int edits = SourceEditor::kUndoLimit + 6;
    for (int edit = 0; edit < edits; ++edit) {
        sendTextToEngine(m_editor, Sci::SCI_INSERTTEXT, 0, "x");  // each a step of its own
    }
    for (int undo = 0; undo < edits; ++undo) {
        m_editor.undo();
    }
    EXPECT_EQ(m_editor.editorBytes(), QByteArray(edits - SourceEditor::kUndoLimit, 'x'));
    for (int redo = 0; redo < edits; ++redo) {
        m_editor.redo();
    }
    EXPECT_EQ(m_editor.editorBytes(), QByteArray(edits, 'x'));
}

TEST_F(SourceEditorTest, UndoAfterRedoAndNewEditsStaysWithinTheLimit) {
    load("");
    for (int edit = 0; edit < SourceEditor::kUndoLimit; ++edit) {
        sendTextToEngine(m_editor, Sci::SCI_INSERTTEXT, 0, "x");
    }
    m_editor.undo();
    m_editor.redo();
    sendTextToEngine(m_editor, Sci::SCI_INSERTTEXT, 0, "y");
    for (int undo = 0; undo <= SourceEditor::kUndoLimit; ++undo) {
        m_editor.undo();
    }
    EXPECT_EQ(m_editor.editorBytes(), "x");
}

TEST_F(SourceEditorTest, TrailingBlanksGoOnlyFromEditedLines) {
    load("keep  \nab\n");
    placeCaret(0);
    QTest::keyClick(&m_editor, Qt::Key_Down);
    QTest::keyClick(&m_editor, Qt::Key_Up);
    EXPECT_EQ(m_editor.editorBytes(), "keep  \nab\n");  // opened and saved unchanged
    QTest::keyClick(&m_editor, Qt::Key_Down);
    QTest::keyClick(&m_editor, Qt::Key_End);
    typeText(QStringLiteral("c  "));
    QTest::keyClick(&m_editor, Qt::Key_Up);
    EXPECT_EQ(m_editor.editorBytes(), "keep  \nabc\n");
}

TEST_F(SourceEditorTest, TabMovesTheFocusAndSkipsTheEditor) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit;
    auto* editor = new SourceEditor;
    auto* after = new QLineEdit;
    layout->addWidget(before);
    layout->addWidget(editor);
    layout->addWidget(after);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_FALSE(editor->hasFocus());
    EXPECT_TRUE(editor->editorBytes().isEmpty());
}

}  // namespace
