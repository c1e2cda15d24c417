// SPDX-License-Identifier: GPL-3.0-or-later
// The Edit menu's editor commands, the text size and the run arguments.
#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QTest>
#include <QWheelEvent>
#include <functional>

#include "windowfixture.h"

namespace {

using Kind = ShownDialog::Kind;

TEST_F(WindowTest, EditCommandsWorkOnTheEditorWithoutMovingTheFocus) {
    start();
    showActive();
    typeText(QStringLiteral("abc"));
    m_window->errorListBox()->setFocus();

    menuItem("selectAllMenu")->trigger();
    menuItem("copyMenuItem")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("abc"));
    menuItem("cutMenuItem")->trigger();
    EXPECT_EQ(editorText(), QByteArray());
    menuItem("pasteMenuItem")->trigger();
    menuItem("pasteMenuItem")->trigger();
    EXPECT_EQ(editorText(), QByteArray("abcabc"));
    menuItem("undoMenuItem")->trigger();
    EXPECT_EQ(editorText(), QByteArray("abc"));

    EXPECT_TRUE(m_window->errorListBox()->hasFocus());
    EXPECT_TRUE(m_dialogs.shown.empty());
}

TEST_F(WindowTest, CutAndCopyWithNothingSelectedDoNothing) {
    start();
    typeText(QStringLiteral("abc"));
    QApplication::clipboard()->setText(QStringLiteral("before"));
    menuItem("copyMenuItem")->trigger();
    menuItem("cutMenuItem")->trigger();
    EXPECT_EQ(editorText(), QByteArray("abc"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
}

struct SizeCase {
    const char* name;
    bool bigger;
    int limit;
};

void PrintTo(const SizeCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class TextSize : public WindowTest, public ::testing::WithParamInterface<SizeCase> {
protected:
    QAction* command() const {
        return menuItem(GetParam().bigger ? "biggerTextmenuItem" : "smallerTextMenuItem");
    }
};

TEST_P(TextSize, MovesOnePointPerCommandUpToTheLimitAndFocusesTheEditor) {
    const SizeCase& c = GetParam();
    start();
    showActive();
    const int step = c.bigger ? 1 : -1;
    int size = m_window->editWin()->fontPointSize();
    ASSERT_NE(size, c.limit);
    while (size != c.limit) {
        m_window->errorListBox()->setFocus();
        command()->trigger();
        EXPECT_EQ(m_window->editWin()->fontPointSize(), size + step);
        EXPECT_TRUE(m_window->editWin()->hasFocus());
        size += step;
        ASSERT_LE(std::abs(size), 100);
    }
    // At the limit: no change, and the focus stays where it is.
    m_window->errorListBox()->setFocus();
    command()->trigger();
    EXPECT_EQ(m_window->editWin()->fontPointSize(), c.limit);
    EXPECT_TRUE(m_window->errorListBox()->hasFocus());
    EXPECT_TRUE(m_dialogs.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, TextSize,
                         ::testing::Values(SizeCase{"Bigger", true, 22},
                                           SizeCase{"Smaller", false, 8}),
                         [](const ::testing::TestParamInfo<SizeCase>& row) {
                             return row.param.name;
                         });

// Ctrl with the mouse wheel or with plus and minus steps the one text size
// as the menu items do; the engine's own zoom never comes in.
struct OtherStepCase {
    const char* name;
    std::function<void(SourceEditor&)> step;
    int limit;
};

void PrintTo(const OtherStepCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class TextSizeSteps : public WindowTest, public ::testing::WithParamInterface<OtherStepCase> {};

TEST_P(TextSizeSteps, MoveTheSizeOnePointAtATimeWithinTheLimits) {
    const OtherStepCase& c = GetParam();
    start();
    showActive();
    SourceEditor& editor = *m_window->editWin();
    const int direction = c.limit > editor.fontPointSize() ? 1 : -1;
    for (int size = editor.fontPointSize(); size != c.limit; size += direction) {
        c.step(editor);
        ASSERT_EQ(editor.fontPointSize(), size + direction);
    }
    c.step(editor);
    EXPECT_EQ(editor.fontPointSize(), c.limit);
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETZOOM), 0);
    EXPECT_EQ(editorText(), QByteArray()) << "a key reached the text";
}

void turnWheel(SourceEditor& editor, int delta, Qt::KeyboardModifiers modifiers) {
    const QPointF at(20, 20);
    QWheelEvent wheel(at, editor.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(editor.viewport(), &wheel);
}

void pressWith(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TextSizeSteps,
    ::testing::Values(
        OtherStepCase{"WheelUp", [](SourceEditor& e) { turnWheel(e, 120, Qt::ControlModifier); },
                      22},
        OtherStepCase{"WheelDown", [](SourceEditor& e) { turnWheel(e, -120, Qt::ControlModifier); },
                      8},
        // A wheel that turns finer steps once a whole notch has turned.
        OtherStepCase{"FineWheelUp",
                      [](SourceEditor& e) {
                          for (int part = 0; part < 4; ++part) {
                              turnWheel(e, 30, Qt::ControlModifier);
                          }
                      },
                      22},
        OtherStepCase{"CtrlPlus", [](SourceEditor&) { pressWith(Qt::Key_Plus); }, 22},
        OtherStepCase{"CtrlEquals", [](SourceEditor&) { pressWith(Qt::Key_Equal); }, 22},
        OtherStepCase{"CtrlMinus", [](SourceEditor&) { pressWith(Qt::Key_Minus); }, 8}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(WindowTest, TheWheelWithoutCtrlScrollsAndLeavesTheSize) {
    start();
    m_window->editWin()->replaceWholeText(QByteArray("print 1\r\n").repeated(500));
    const int size = m_window->editWin()->fontPointSize();
    turnWheel(*m_window->editWin(), -360, Qt::NoModifier);
    EXPECT_EQ(m_window->editWin()->fontPointSize(), size);
    EXPECT_GT(m_window->editWin()->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), 0);
}

struct ArgsCase {
    const char* name;
    std::optional<QString> answer;  // nothing: the box is cancelled
    const char* args;
    const char* shown;
};

void PrintTo(const ArgsCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class RunArguments : public WindowTest, public ::testing::WithParamInterface<ArgsCase> {};

TEST_P(RunArguments, AreSetExactlyAsTypedAndShown) {
    const ArgsCase& c = GetParam();
    start();
    setRunArguments(QStringLiteral("earlier"));
    m_dialogs.textAnswers = {c.answer};
    menuItem("setCommandLineArgsClick")->trigger();

    const ShownDialog box = m_dialogs.only();
    EXPECT_EQ(box.kind, Kind::TextInput);
    EXPECT_EQ(box.title, QStringLiteral("Enter Command-Line Args"));
    EXPECT_EQ(box.text, QStringLiteral("Enter command-line args"));
    EXPECT_EQ(box.initialText, QStringLiteral("earlier"));
    EXPECT_EQ(m_window->state().commandLineArgs, QString::fromUtf8(c.args));

    m_dialogs.shown.clear();
    menuItem("showCommLineArgsMenu")->trigger();
    const ShownDialog message = m_dialogs.only();
    EXPECT_EQ(message.kind, Kind::Message);
    EXPECT_EQ(message.messageKind, MessageKind::Plain);
    EXPECT_EQ(message.title, QStringLiteral("Zelmar"));
    EXPECT_EQ(message.text, QString::fromUtf8(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RunArguments,
    ::testing::Values(ArgsCase{"BlanksKept", QStringLiteral("  -v \"a b\"  "), "  -v \"a b\"  ",
                               "Command line args are:\n\n  -v \"a b\"  "},
                      ArgsCase{"EmptyUnsets", QString(), "", "Command line args are unset."},
                      ArgsCase{"CancelKeeps", std::nullopt, "earlier",
                               "Command line args are:\n\nearlier"}),
    [](const ::testing::TestParamInfo<ArgsCase>& row) { return row.param.name; });

// A line break would put a command line of its own into the Run's batch file.
class RunArgumentsWithALineBreak : public WindowTest,
                                   public ::testing::WithParamInterface<const char*> {};

TEST_P(RunArgumentsWithALineBreak, AreRefusedWithAMessageAndTheEarlierOnesKept) {
    const QString answer = QString::fromUtf8(GetParam());
    start();
    m_dialogs.textAnswers = {QStringLiteral("earlier")};
    menuItem("setCommandLineArgsClick")->trigger();
    m_dialogs.shown.clear();
    m_dialogs.textAnswers = {answer};
    menuItem("setCommandLineArgsClick")->trigger();

    ASSERT_EQ(m_dialogs.shown.size(), 2u);
    const ShownDialog& refusal = m_dialogs.shown.back();
    EXPECT_EQ(refusal.messageKind, MessageKind::Error);
    EXPECT_TRUE(refusal.text.contains(answer)) << refusal.text.toStdString();
    EXPECT_TRUE(refusal.text.endsWith(QStringLiteral("The run arguments were not changed.")));
    m_dialogs.shown.clear();
    menuItem("showCommLineArgsMenu")->trigger();
    EXPECT_EQ(m_dialogs.only().text, QStringLiteral("Command line args are:\n\nearlier"));
}

INSTANTIATE_TEST_SUITE_P(Breaks, RunArgumentsWithALineBreak,
                         ::testing::Values("10 20\ntouch PWNED", "10 20\rtouch PWNED",
                                           "10 20\r\ntouch PWNED", "\n"));

TEST_F(WindowTest, RunArgumentsAreUnsetAtStartAndSurviveNewAndOpen) {
    start();
    menuItem("showCommLineArgsMenu")->trigger();
    EXPECT_EQ(m_dialogs.only().text, QStringLiteral("Command line args are unset."));

    m_dialogs.textAnswers = {QStringLiteral("x y")};
    menuItem("setCommandLineArgsClick")->trigger();
    menuItem("newFileClick")->trigger();
    writeFile(docPath(QStringLiteral("demo.zel")), "print 1\n");
    openDocument(docPath(QStringLiteral("demo.zel")));
    EXPECT_EQ(m_window->state().commandLineArgs, QStringLiteral("x y"));
}

}  // namespace
