// SPDX-License-Identifier: GPL-3.0-or-later
// The window from the keyboard alone: where typing goes at start, the menus
// and the file shortcuts.
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "windowfixture.h"

namespace {

TEST_F(WindowTest, KeysTypedAsSoonAsTheWindowAppearsGoIntoTheEditor) {
    TTMainForm& window = start();
    showActive();
    EXPECT_EQ(QApplication::focusWidget(), window.editWin());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("print 1"));
    EXPECT_EQ(editorText(), QByteArray("print 1"));
}

struct MenuKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* menu;
};

void PrintTo(const MenuKeyCase& menuKey, std::ostream* out) {
    *out << menuKey.name;
}

class MenuKeys : public WindowTest, public ::testing::WithParamInterface<MenuKeyCase> {};

TEST_P(MenuKeys, OpenTheirMenuFromTheEditor) {
    const MenuKeyCase& c = GetParam();
    start();
    showActive();
    QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->objectName(), QString::fromLatin1(c.menu));
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_EQ(editorText(), QByteArray()) << "the key reached the text";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeys,
    ::testing::Values(MenuKeyCase{"AltF", Qt::Key_F, Qt::AltModifier, "fileMenu"},
                      MenuKeyCase{"AltE", Qt::Key_E, Qt::AltModifier, "editMenu"},
                      MenuKeyCase{"AltT", Qt::Key_T, Qt::AltModifier, "toolsMenu"},
                      MenuKeyCase{"AltH", Qt::Key_H, Qt::AltModifier, "helpMenu"},
                      MenuKeyCase{"F10", Qt::Key_F10, Qt::NoModifier, "fileMenu"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

class BarButtons : public WindowTest, public ::testing::WithParamInterface<const char*> {};

// A click on a button of the bar leaves the keyboard where the learner types.
TEST_P(BarButtons, KeepTheFocusInTheEditorWhenClicked) {
    start();
    showActive();
    auto* button = formControl<QPushButton>(*m_window, GetParam());
    QSignalSpy pressed(button, &QPushButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(QApplication::focusWidget(), m_window->editWin());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x "));
    EXPECT_EQ(pressed.count(), 1) << "Space pressed the button again";
}

TEST_P(BarButtons, AreReachedWithTabAndPressedWithSpaceOrReturn) {
    start();
    showActive();
    auto* button = formControl<QPushButton>(*m_window, GetParam());
    QSignalSpy pressed(button, &QPushButton::clicked);
    for (int tabs = 0; tabs < 6 && QApplication::focusWidget() != button; ++tabs) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), button);
    QTest::keyClick(button, Qt::Key_Space);
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Enter);
    EXPECT_EQ(pressed.count(), 3);
}

// Each press would open a console or a dialog: the commands are set up to
// stop at once, without a name or an interpreter.
INSTANTIATE_TEST_SUITE_P(Bar, BarButtons,
                         ::testing::Values("runButton", "consoleButton", "XrefSpellButton",
                                           "newUnitpp", "FragmentsButton"),
                         [](const auto& testInfo) { return std::string(testInfo.param); });

TEST_F(WindowTest, CtrlSSavesTheDocumentFromTheEditor) {
    const QString path = docPath(QStringLiteral("demo.zel"));
    writeFile(path, "print 1\r\n");
    start();
    showActive();
    openDocument(path);
    typeText(QStringLiteral("print 2"));
    QTest::keyClick(m_window->editWin(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readFile(path), QByteArray("print 1\r\nprint 2"));
    EXPECT_FALSE(m_window->editWin()->isDocumentModified());
}

TEST_F(WindowTest, CtrlOShowsTheOpenDialogFromTheEditor) {
    start();
    showActive();
    m_dialogs.fileAnswers.push_back(std::nullopt);
    QTest::keyClick(m_window->editWin(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(m_dialogs.only().kind, ShownDialog::Kind::OpenFile);
}

}  // namespace
