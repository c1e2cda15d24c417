// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor shows around the caret: the bracket pair, the caret's
// blinking and the highlighted word, also on lines of many kilobytes.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "editor/sourceeditor.h"

namespace {

using Sci = QsciScintillaBase;

class EditorViewTest : public ::testing::Test {
protected:
    EditorViewTest() {
        m_editor.resize(400, 300);
        m_editor.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_editor));
    }

    void load(const QByteArray& text) {
        m_editor.loadDocument({text, newDocumentFormat()});
        m_editor.viewport()->repaint();
    }

    EnginePosition send(unsigned int message, EnginePosition wParam = 0,
                        EnginePosition lParam = 0) {
        return sendToEngine(m_editor, message, wParam, lParam);
    }

    // The view follows the caret when it is painted.
    void placeCaret(EnginePosition position) {
        send(Sci::SCI_GOTOPOS, position);
        m_editor.viewport()->repaint();
    }

    bool isMarked(EnginePosition position) {
        return send(Sci::SCI_INDICATORVALUEAT, EditorWordHighlight::kIndicator, position) != 0;
    }

    SourceEditor m_editor;
};

TEST_F(EditorViewTest, TheBracketBeforeOrAfterTheCaretIsMatched) {
    const struct {
        const char* name;
        const char* text;
        EnginePosition caret;
        EnginePosition brace;
        EnginePosition match;
    } cases[] = {
        {"ClosingBeforeCaret", "x(a[b])", 7, 6, 1},
        {"OpeningBeforeCaret", "x(a[b])", 4, 3, 5},
        {"BeforeWinsOverAfter", "x([b])", 2, 1, 5},
        {"AfterCaret", "x(a[b])", 1, 1, 6},
        {"AngleBrackets", "a<b>", 2, 1, 3},
        {"Unmatched", "a(b", 2, 1, -1},
        {"NoBracket", "ab", 1, -1, -1},
        {"AtTextStart", "ab", 0, -1, -1},
    };
    for (const auto& braceCase : cases) {
        SCOPED_TRACE(braceCase.name);
        load(braceCase.text);
        placeCaret(braceCase.caret);
        const EditorBraceMatch::Braces braces = EditorBraceMatch(m_editor).find();
        EXPECT_EQ(braces.brace, braceCase.brace);
        EXPECT_EQ(braces.match, braceCase.match);
    }
}

// The component's own handler of caret moves, which the editor detaches by
// its name, reports each move with its column; renamed in a new version of
// the component, it would stay attached and report this one.
TEST_F(EditorViewTest, TheComponentsOwnCaretHandlerStaysDetached) {
    load("first line\nsecond line\n");
    const QSignalSpy reports(&m_editor, &QsciScintilla::cursorPositionChanged);
    placeCaret(14);
    QCoreApplication::processEvents();
    EXPECT_EQ(send(Sci::SCI_GETCURRENTPOS), 14);
    EXPECT_EQ(reports.count(), 0);
}

TEST_F(EditorViewTest, ControlCharactersAndStrayBytesAreShownInTheTextFont) {
    const auto widthIn = [&](EnginePosition style) {
        return sendTextToEngine(m_editor, Sci::SCI_TEXTWIDTH, style, "xA4 NUL");
    };
    for (const int points : {10, 16}) {
        m_editor.setFontPointSize(points);
        EXPECT_EQ(widthIn(Sci::STYLE_CONTROLCHAR), widthIn(Sci::STYLE_DEFAULT)) << points;
    }
}

TEST_F(EditorViewTest, TheCaretStopsBlinkingOnAVeryLongLineOnly) {
    const EnginePosition blinkPeriod = send(Sci::SCI_GETCARETPERIOD);
    const QByteArray longLine(CaretBlink::kSteadyFromLineBytes, 'x');
    load("short\n" + longLine + "\nshort\n");
    EXPECT_FALSE(m_editor.isCaretSteady());
    EXPECT_EQ(send(Sci::SCI_GETCARETPERIOD), blinkPeriod);

    placeCaret(6 + 10);
    EXPECT_TRUE(m_editor.isCaretSteady());
    EXPECT_EQ(send(Sci::SCI_GETCARETPERIOD), 0);  // no blink timer left running

    placeCaret(send(Sci::SCI_POSITIONFROMLINE, 2));
    EXPECT_FALSE(m_editor.isCaretSteady());
    EXPECT_EQ(send(Sci::SCI_GETCARETPERIOD), blinkPeriod);

    load("short\n");
    EXPECT_FALSE(m_editor.isCaretSteady());
}

TEST_F(EditorViewTest, OnALongLineTheWordIsHighlightedWhereTheViewIs) {
    QByteArray line;
    while (line.size() <= EditorWordHighlight::kLongLineBytes * 4) {
        line += "foo bar ";
    }
    load(line + "\nfoo\n");
    const EnginePosition lastFoo = line.lastIndexOf("foo");
    placeCaret(1);
    QTest::keyClick(&m_editor, Qt::Key_M, Qt::AltModifier);
    m_editor.viewport()->repaint();
    EXPECT_TRUE(isMarked(0));
    EXPECT_TRUE(isMarked(line.size() + 1));  // the short line after it
    EXPECT_FALSE(isMarked(lastFoo));

    placeCaret(lastFoo);
    EXPECT_TRUE(isMarked(lastFoo));
    EXPECT_FALSE(isMarked(lastFoo + 4));  // "bar" stays unmarked
}

}  // namespace
