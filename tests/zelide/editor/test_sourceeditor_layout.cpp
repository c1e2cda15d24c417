// SPDX-License-Identifier: GPL-3.0-or-later
// After edits the editor measures a line again only around them: every
// position must still be where a layout of the whole edited text puts it.
#include <gtest/gtest.h>

#include <QTest>
#include <variant>
#include <vector>

#include "editor/sourceeditor.h"

namespace {

using Sci = QsciScintillaBase;

struct Insert {
    EnginePosition position;
    QByteArray text;
};
struct Delete {
    EnginePosition position;
    EnginePosition length;
};
struct Paint {};
struct Undo {};
using Step = std::variant<Insert, Delete, Paint, Undo>;

class EditorLayoutTest : public ::testing::Test {
protected:
    EditorLayoutTest() {
        for (SourceEditor* editor : {&m_edited, &m_whole}) {
            editor->resize(600, 300);
            editor->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
        }
    }

    static EnginePosition send(SourceEditor& editor, unsigned int message,
                               EnginePosition wParam = 0, EnginePosition lParam = 0) {
        return sendToEngine(editor, message, wParam, lParam);
    }

    static void load(SourceEditor& editor, const QByteArray& text) {
        editor.loadDocument({text, newDocumentFormat()});
        editor.viewport()->repaint();
    }

    void run(const Step& step) {
        if (const auto* insert = std::get_if<Insert>(&step)) {
            sendTextToEngine(m_edited, Sci::SCI_INSERTTEXT, insert->position,
                             insert->text.constData());
            send(m_edited, Sci::SCI_GOTOPOS, insert->position);  // the view follows the edit
        } else if (const auto* deletion = std::get_if<Delete>(&step)) {
            send(m_edited, Sci::SCI_DELETERANGE, deletion->position, deletion->length);
            send(m_edited, Sci::SCI_GOTOPOS, deletion->position);
        } else if (std::holds_alternative<Undo>(step)) {
            send(m_edited, Sci::SCI_UNDO);
        } else {
            m_edited.viewport()->repaint();
        }
    }

    // Every position's x in the edited editor and in one that loaded its text.
    void expectTheWholeLayoutsPositions() {
        m_edited.viewport()->repaint();
        const QByteArray text = m_edited.editorText().toByteArray();
        load(m_whole, text);
        for (SourceEditor* editor : {&m_edited, &m_whole}) {
            send(*editor, Sci::SCI_SETFIRSTVISIBLELINE, 0);
            send(*editor, Sci::SCI_SETXOFFSET, 0);
        }
        ASSERT_EQ(m_whole.editorText(), text);
        int differences = 0;
        for (EnginePosition position = 0; position <= text.size() && differences < 5; ++position) {
            const EnginePosition edited = send(m_edited, Sci::SCI_POINTXFROMPOSITION, 0, position);
            const EnginePosition whole = send(m_whole, Sci::SCI_POINTXFROMPOSITION, 0, position);
            if (edited != whole) {
                ADD_FAILURE() << "at byte " << position << ": x " << edited << ", laid out whole "
                              << whole;
                ++differences;
            }
        }
    }

    SourceEditor m_edited;
    SourceEditor m_whole;
};

QByteArray longLine(qsizetype bytes) {
    QByteArray line;
    while (line.size() < bytes) {
        line += "count: 42 print [count] ";
    }
    line.truncate(bytes);
    return line;
}

TEST_F(EditorLayoutTest, EditedLinesKeepTheWholeLayoutsPositions) {
    const QByteArray tabs = "a\tbb\tccc: 1\t; x\n";
    const QByteArray letters =
        "greeting: \"Gr\xc3\xbc\xc3\x9f"
        "e, \xce\xb5\xce\xbb\"\tprint greeting\n";
    const QByteArray twoLines = "first: 1\nsecond: 2 print second\n";
    const QByteArray longText = longLine(10000) + "\n";
    const QByteArray longWithTab = longLine(9000) + "\tprint x\n";
    const struct {
        const char* name;
        QByteArray text;
        std::vector<Step> steps;
    } cases[] = {
        {"TypedAtTheEnd", "count: 42", {Insert{9, "x"}, Paint{}, Insert{10, "y"}, Paint{}}},
        {"TypedInTheMiddle",
         "count: 42 print count",
         {Insert{5, "x"}, Paint{}, Insert{6, "y"}, Paint{}}},
        {"DeletedInTheMiddle", "count: 42 print count", {Delete{3, 4}, Paint{}}},
        {"TypedAtTheStart", "count: 42", {Insert{0, "; "}, Paint{}}},
        {"TabsMoveWithTheText", tabs, {Insert{1, "xy"}, Paint{}, Insert{7, "z"}, Paint{}}},
        {"TabsMoveBack", tabs, {Delete{2, 2}, Paint{}, Delete{0, 1}, Paint{}}},
        {"LettersBeyondAscii",
         letters,
         {Insert{15, "\xc3\xa4"}, Paint{}, Insert{0, "x"}, Paint{}, Delete{14, 2}, Paint{}}},
        {"BytesThatAreNoCharacter",
         letters,
         {Insert{14, "\xc3\xa4"}, Paint{}, Insert{0, "\x01"}, Paint{}, Delete{14, 2}, Paint{}}},
        {"SeveralEditsBeforeAPaint",
         tabs + letters,
         {Insert{3, "x"}, Insert{0, "yy"}, Delete{5, 1}, Insert{20, "\xc3\xa4"}, Paint{}}},
        {"AnotherLineEdited", twoLines, {Paint{}, Insert{12, "zz"}, Paint{}, Insert{3, "q"}}},
        {"LinesSplitAndJoined",
         twoLines,
         {Insert{5, "\n"}, Paint{}, Delete{5, 1}, Paint{}, Delete{8, 1}, Paint{}}},
        {"LineEndChangedAlone", "first: 1\r\nsecond: 2\r\n", {Paint{}, Delete{8, 1}, Paint{}}},
        {"EditsUndone",
         tabs,
         {Insert{1, "xy"}, Paint{}, Delete{0, 3}, Paint{}, Undo{}, Paint{}, Undo{}}},
        {"LongLineInTheMiddle",
         longText,
         {Insert{5000, "x"}, Paint{}, Insert{5001, "yz"}, Paint{}, Delete{4000, 3}, Paint{}}},
        {"LongLineAtItsEnds",
         longText,
         {Insert{10000, "end"}, Paint{}, Insert{0, "start"}, Paint{}, Delete{9990, 5}}},
        {"LongLineWithATabFarAfterTheEdit",
         longWithTab,
         {Insert{100, "x"}, Paint{}, Insert{8990, "\xc3\xa4"}, Paint{}, Delete{50, 7}}},
    };
    for (const auto& layoutCase : cases) {
        SCOPED_TRACE(layoutCase.name);
        load(m_edited, layoutCase.text);
        for (const Step& step : layoutCase.steps) {
            run(step);
        }
        expectTheWholeLayoutsPositions();
    }
}

}  // namespace
