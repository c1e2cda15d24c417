// SPDX-License-Identifier: GPL-3.0-or-later
// Find and replace: the menu items, the two dialogs beside the window and
// their messages.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "app/dialogs/findreplacedialog.h"
#include "windowfixture.h"

namespace {

using Kind = ShownDialog::Kind;

class WindowSearch : public WindowTest {
protected:
    FindReplaceDialog* dialog(const char* name) const {
        return formControl<FindReplaceDialog>(*m_window, name);
    }

    void fill(const char* name, const QString& findText, const QString& replaceText = {}) {
        formControl<QLineEdit>(*dialog(name), "findEdit")->setText(findText);
        formControl<QLineEdit>(*dialog(name), "replaceEdit")->setText(replaceText);
    }

    void press(const char* name, const char* button) {
        formControl<QPushButton>(*dialog(name), button)->click();
    }

    void setText(const QByteArray& utf8) {
        m_window->editWin()->replaceWholeText(utf8);
        m_window->editWin()->setDocumentModified(false);
    }

    QString selected() const { return m_window->editWin()->selectedText(); }

    // A find that leaves the next search to begin past the start of the text.
    void stepFindPastTheStart() {
        setText("abcdefg h");
        FindReplaceDialog& find = *dialog("FindDialog1");
        fill("FindDialog1", QStringLiteral("abcdefg"));
        const bool wasVisible = find.isVisible();
        press("FindDialog1", "findButton");
        find.setVisible(wasVisible);
        ASSERT_EQ(m_window->state().searchState.fPos, 7);
    }

    // The messages shown, as "caption|text", with "!" before a warning's caption.
    std::vector<QString> messages() const {
        std::vector<QString> texts;
        for (const ShownDialog& shown : m_dialogs.shown) {
            EXPECT_EQ(shown.kind, Kind::Message);
            const bool warning = shown.messageKind == MessageKind::Warning;
            EXPECT_TRUE(warning || shown.messageKind == MessageKind::Information);
            texts.push_back((warning ? QStringLiteral("!") : QString()) + shown.title +
                            QStringLiteral("|") + shown.text);
        }
        return texts;
    }
};

TEST_F(WindowSearch, CtrlFAndCtrlROpenTheDialogsFromTheEditorAndStartAtTheTop) {
    start();
    showActive();
    m_window->editWin()->setFocus();
    stepFindPastTheStart();
    QTest::keyClick(m_window->editWin(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(dialog("FindDialog1")->isVisible());
    EXPECT_FALSE(dialog("FindDialog1")->isModal());
    EXPECT_EQ(m_window->state().searchState.fPos, 0);
    stepFindPastTheStart();
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    m_window->editWin()->setFocus();
    QTest::keyClick(m_window->editWin(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(dialog("ReplaceDialog1")->isVisible());
    EXPECT_EQ(m_window->state().searchState.fPos, 0);
    EXPECT_TRUE(dialog("FindDialog1")->isVisible());  // both stay open
    EXPECT_TRUE(m_dialogs.shown.empty());
}

TEST_F(WindowSearch, TheFindDialogHasNoReplacement) {
    start();
    menuItem("findMenuItem")->trigger();
    FindReplaceDialog& find = *dialog("FindDialog1");
    EXPECT_EQ(find.windowTitle(), QStringLiteral("Find"));
    EXPECT_FALSE(formControl<QLineEdit>(find, "replaceEdit")->isVisible());
    EXPECT_FALSE(formControl<QPushButton>(find, "replaceButton")->isVisible());
    EXPECT_FALSE(formControl<QPushButton>(find, "replaceAllButton")->isVisible());
    EXPECT_FALSE(formControl<QCheckBox>(find, "matchCaseBox")->isChecked());
    menuItem("replaceMenuItem")->trigger();
    FindReplaceDialog& replace = *dialog("ReplaceDialog1");
    EXPECT_EQ(replace.windowTitle(), QStringLiteral("Replace"));
    EXPECT_TRUE(formControl<QLineEdit>(replace, "replaceEdit")->isVisible());
    EXPECT_TRUE(formControl<QPushButton>(replace, "replaceAllButton")->isVisible());
    EXPECT_FALSE(formControl<QCheckBox>(replace, "matchCaseBox")->isChecked());
}

// Where the screen has room the dialogs come up beside the window, not over it.
TEST_F(WindowSearch, DialogsComeUpBesideTheWindow) {
    start();
    const QRect screen = m_window->screen()->availableGeometry();
    m_window->setGeometry(screen.left(), screen.top() + 40, screen.width() / 3,
                          screen.height() / 2);
    m_window->show();
    for (const char* name : {"FindDialog1", "ReplaceDialog1"}) {
        menuItem(name[0] == 'F' ? "findMenuItem" : "replaceMenuItem")->trigger();
        const QRect placed = dialog(name)->frameGeometry();
        EXPECT_FALSE(placed.intersects(m_window->frameGeometry())) << name;
        EXPECT_TRUE(screen.contains(placed)) << name;
    }
    EXPECT_FALSE(dialog("FindDialog1")
                     ->frameGeometry()
                     .intersects(dialog("ReplaceDialog1")->frameGeometry()));
}

TEST_F(WindowSearch, WithoutRoomBesideTheWindowTheDialogStaysOnTheScreen) {
    start();
    m_window->setGeometry(m_window->screen()->availableGeometry());
    m_window->show();
    for (const char* name : {"FindDialog1", "ReplaceDialog1"}) {
        menuItem(name[0] == 'F' ? "findMenuItem" : "replaceMenuItem")->trigger();
        EXPECT_TRUE(m_window->screen()->availableGeometry().contains(dialog(name)->frameGeometry()))
            << name;
    }
}

// With no room beside the window the dialogs come over the editor, below
// the bar and the menus.
TEST_F(WindowSearch, WithoutRoomBesideTheWindowTheDialogsCoverNeitherTheBarNorTheMenus) {
    start();
    m_window->setGeometry(m_window->screen()->availableGeometry());
    m_window->show();
    for (const char* name : {"FindDialog1", "ReplaceDialog1"}) {
        menuItem(name[0] == 'F' ? "findMenuItem" : "replaceMenuItem")->trigger();
        const QRect placed = dialog(name)->frameGeometry();
        for (const char* above : {"Panel1", "MainMenu1"}) {
            const auto* part = formControl<QWidget>(*m_window, above);
            EXPECT_FALSE(placed.intersects(QRect(part->mapToGlobal(QPoint(0, 0)), part->size())))
                << name << " covers " << above;
        }
    }
}

TEST_F(WindowSearch, FoundTextIsScrolledClearOfTheDialogOverTheEditor) {
    start();
    m_window->setGeometry(m_window->screen()->availableGeometry());
    m_window->show();
    menuItem("findMenuItem")->trigger();
    SourceEditor& editor = *m_window->editWin();
    const QRect covered = dialog("FindDialog1")->frameGeometry();
    // The word stands in the columns the dialog covers, on a line that the
    // dialog covers once the text is scrolled so that the line is at the top.
    const long textLeft = editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, 0L);
    const int textLeftOnScreen = editor.viewport()->mapToGlobal(QPoint(int(textLeft), 0)).x();
    const long charWidth = editor.SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                                                QsciScintillaBase::STYLE_DEFAULT, "x");
    const qsizetype blanks = (covered.left() - textLeftOnScreen) / charWidth + 2;
    QByteArray text;
    for (int line = 0; line < 300; ++line) {
        text += line == 151 ? QByteArray(blanks, ' ') + "target\r\n" : QByteArray("filler\r\n");
    }
    setText(text);
    editor.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 150);
    fill("FindDialog1", QStringLiteral("target"));
    press("FindDialog1", "findButton");
    ASSERT_EQ(selected(), QStringLiteral("target"));
    const long start = editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const QPoint word = editor.viewport()->mapToGlobal(
        QPoint(int(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, start)),
               int(editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, start))));
    const int lineHeight = int(editor.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
    EXPECT_FALSE(covered.intersects(QRect(word, QSize(6 * int(charWidth), lineHeight))));
    EXPECT_TRUE(QRect(editor.viewport()->mapToGlobal(QPoint(0, 0)), editor.viewport()->size())
                    .contains(word));
}

TEST_F(WindowSearch, FindStepsThroughSaysNotFoundOnceAndStartsAgain) {
    start();
    setText("print PRINT\r\nPrint");
    menuItem("findMenuItem")->trigger();
    fill("FindDialog1", QStringLiteral("print"));
    for (const char* expected : {"print", "PRINT", "Print"}) {
        press("FindDialog1", "findButton");
        EXPECT_EQ(selected(), QString::fromUtf8(expected));
    }
    EXPECT_TRUE(m_dialogs.shown.empty());
    press("FindDialog1", "findButton");
    EXPECT_EQ(messages(), std::vector<QString>{QStringLiteral("!Find|Text was not found!")});
    EXPECT_EQ(selected(), QStringLiteral("Print"));
    press("FindDialog1", "findButton");
    EXPECT_EQ(selected(), QStringLiteral("print"));
    EXPECT_EQ(m_window->state().searchState.fPos, 5);
    EXPECT_FALSE(m_window->editWin()->isDocumentModified());
}

TEST_F(WindowSearch, MatchCaseFindsOnlyItsSpelling) {
    start();
    setText("PRINT Print print");
    menuItem("findMenuItem")->trigger();
    fill("FindDialog1", QStringLiteral("print"));
    formControl<QCheckBox>(*dialog("FindDialog1"), "matchCaseBox")->setChecked(true);
    press("FindDialog1", "findButton");
    EXPECT_EQ(m_window->state().searchState.fPos, 17);
    EXPECT_EQ(selected(), QStringLiteral("print"));
}

// A successful search gives the editor the focus once the window is active
// again; the dialog stays open beside it.
TEST_F(WindowSearch, AFoundOccurrenceMakesTheEditorTheWindowsActiveControl) {
    start();
    showActive();
    setText("abc");
    m_window->errorListBox()->setFocus();
    menuItem("findMenuItem")->trigger();
    fill("FindDialog1", QStringLiteral("b"));
    press("FindDialog1", "findButton");
    EXPECT_EQ(m_window->focusWidget(), m_window->editWin());
    EXPECT_TRUE(dialog("FindDialog1")->isVisible());
}

TEST_F(WindowSearch, NotFoundLeavesSelectionAndFocus) {
    start();
    showActive();
    setText("abc");
    m_window->editWin()->setSelection(0, 0, 0, 2);
    m_window->errorListBox()->setFocus();
    menuItem("replaceMenuItem")->trigger();
    fill("ReplaceDialog1", QStringLiteral("x"));
    press("ReplaceDialog1", "findButton");
    EXPECT_EQ(messages(), std::vector<QString>{QStringLiteral("!Replace|Text was not found!")});
    EXPECT_EQ(selected(), QStringLiteral("ab"));
    EXPECT_EQ(m_window->focusWidget(), m_window->errorListBox());
}

TEST_F(WindowSearch, AFindInEitherDialogArmsReplace) {
    start();
    setText("a-b-c");
    menuItem("findMenuItem")->trigger();
    fill("FindDialog1", QStringLiteral("-"));
    press("FindDialog1", "findButton");
    press("FindDialog1", "findButton");
    menuItem("replaceMenuItem")->trigger();  // leaves found as it was
    fill("ReplaceDialog1", QStringLiteral("-"), QStringLiteral("+"));
    press("ReplaceDialog1", "replaceButton");
    EXPECT_EQ(editorText(), QByteArray("a-b+c"));
    EXPECT_TRUE(m_dialogs.shown.empty());
}

TEST_F(WindowSearch, ReplaceAllShowsTheCountAndOneUndoTakesItBack) {
    start();
    setText("AB ab aB\r\nab");
    menuItem("replaceMenuItem")->trigger();
    fill("ReplaceDialog1", QStringLiteral("ab"), QStringLiteral("\u00DF"));
    press("ReplaceDialog1", "replaceAllButton");
    EXPECT_EQ(editorText(), QByteArray("\xC3\x9F \xC3\x9F \xC3\x9F\r\n\xC3\x9F"));
    EXPECT_EQ(messages(), std::vector<QString>{QStringLiteral("Replace|4  replacements made.")});
    EXPECT_EQ(m_window->state().searchState.fPos, 0);
    EXPECT_FALSE(m_window->state().searchState.found);
    menuItem("undoMenuItem")->trigger();
    EXPECT_EQ(editorText(), QByteArray("AB ab aB\r\nab"));
}

// The replace-all option follows the button pressed last: Replace after
// Replace All replaces one occurrence, and says nothing of a count.
TEST_F(WindowSearch, ReplaceAfterReplaceAllReplacesOne) {
    start();
    setText("x");
    menuItem("replaceMenuItem")->trigger();
    fill("ReplaceDialog1", QStringLiteral("x"), QStringLiteral("yx"));
    press("ReplaceDialog1", "replaceAllButton");
    EXPECT_EQ(dialog("ReplaceDialog1")->request().replaceAll, true);
    m_dialogs.shown.clear();
    ASSERT_EQ(m_window->state().searchState.fPos, 0);  // where Replace All leaves it
    press("ReplaceDialog1", "replaceButton");
    EXPECT_EQ(dialog("ReplaceDialog1")->request().replaceAll, false);
    EXPECT_EQ(editorText(), QByteArray("yyx"));
    EXPECT_TRUE(m_dialogs.shown.empty());
    press("ReplaceDialog1", "findButton");
    EXPECT_EQ(dialog("ReplaceDialog1")->request().replaceAll, false);
}

TEST_F(WindowSearch, DialogsKeepTheirTextsAndMatchCaseWhenClosedAndOpenedAgain) {
    start();
    for (const char* name : {"FindDialog1", "ReplaceDialog1"}) {
        const char* menu = name[0] == 'F' ? "findMenuItem" : "replaceMenuItem";
        menuItem(menu)->trigger();
        fill(name, QStringLiteral("what"), QStringLiteral("with"));
        formControl<QCheckBox>(*dialog(name), "matchCaseBox")->setChecked(true);
        press(name, "closeButton");
        EXPECT_FALSE(dialog(name)->isVisible()) << name;
        menuItem(menu)->trigger();
        EXPECT_TRUE(dialog(name)->isVisible()) << name;
        const SearchRequest request = dialog(name)->request();
        EXPECT_EQ(request.findText, QStringLiteral("what"));
        EXPECT_EQ(request.replaceText, QStringLiteral("with"));
        EXPECT_TRUE(request.matchCase);
    }
}

// A Latin-1 file is searched in the characters the editor shows.
TEST_F(WindowSearch, ALatin1DocumentIsSearchedInItsCharacters) {
    start();
    const QString path = docPath(QStringLiteral("latin1.zel"));
    writeFile(path, "caf\xE9 = 1\r\nCAF\xC9 = 2\r\n");
    openDocument(path);
    menuItem("findMenuItem")->trigger();
    fill("FindDialog1", QStringLiteral("caf\u00E9 = 2"));
    press("FindDialog1", "findButton");
    EXPECT_EQ(selected(), QStringLiteral("CAF\u00C9 = 2"));
    EXPECT_EQ(m_window->state().searchState.fPos, 18);
}

}  // namespace
