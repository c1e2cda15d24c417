// SPDX-License-Identifier: GPL-3.0-or-later
// The window as it comes up: its controls, menus, bindings and start-up state.
#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTest>
#include <vector>

#include "windowfixture.h"

namespace {

TEST_F(WindowTest, StartsWithAnEmptyUnnamedDocumentAndTheWorkingDirectoryAsItsFolder) {
    const QString startDirectory = m_desktop.current;
    TTMainForm& window = start();

    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zelmar : []"));
    EXPECT_EQ(editorText(), QByteArray());
    EXPECT_FALSE(window.editWin()->isDocumentModified());
    EXPECT_EQ(window.state().fileNameWithPath, QString());
    EXPECT_EQ(window.state().commandLineArgs, QString());
    EXPECT_EQ(window.state().zelCompiler, QString());
    EXPECT_EQ(window.state().initialUserDir, QString());
    EXPECT_EQ(window.state().IDEDirectory, startDirectory);
    EXPECT_EQ(m_desktop.directoryChanges, std::vector<QString>{startDirectory});
    EXPECT_EQ(window.errorListBox()->count(), 0);
    EXPECT_TRUE(m_dialogs.shown.empty());
}

TEST_F(WindowTest, ClosesAtOnceRightAfterStart) {
    start();
    showActive();
    EXPECT_TRUE(m_window->close());
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_TRUE(m_dialogs.shown.empty());
}

TEST_F(WindowTest, BindsEveryControlToItsHandlerWithoutWarnings) {
    static std::vector<QString> warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type != QtDebugMsg && type != QtInfoMsg) {
                warnings.push_back(message);
            }
        });
    start();
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, std::vector<QString>{});
}

struct ButtonCase {
    const char* name;
    const char* caption;
    int left;
    int width;
};

TEST_F(WindowTest, ButtonBarHoldsFiveButtonsOnSkyBlue) {
    const std::vector<ButtonCase> buttons = {{"runButton", "Run", 16, 69},
                                             {"consoleButton", "Console", 120, 51},
                                             {"XrefSpellButton", "Cross Ref", 208, 63},
                                             {"newUnitpp", "Zel pp", 304, 75},
                                             {"FragmentsButton", "Code Fragments", 402, 102}};
    TTMainForm& window = start();
    const QList<QPushButton*> onBar = formControl<QWidget>(window, "Panel1")
                                          ->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(onBar.size(), qsizetype(buttons.size()));
    for (const ButtonCase& expected : buttons) {
        const auto* button =
            formControl<QWidget>(window, "Panel1")->findChild<QPushButton*>(expected.name);
        ASSERT_NE(button, nullptr) << expected.name;
        EXPECT_EQ(button->text(), QString::fromUtf8(expected.caption));
        EXPECT_EQ(button->geometry(), QRect(expected.left, 0, expected.width, 24)) << expected.name;
    }
    EXPECT_TRUE(formControl<QWidget>(window, "Panel1")->autoFillBackground());
    EXPECT_EQ(formControl<QWidget>(window, "Panel1")->palette().color(QPalette::Window),
              QColor(166, 202, 240));
}

struct MenuItemCase {
    const char* name;
    const char* caption;
    const char* shortcut;
};

struct MenuCase {
    const char* title;
    std::vector<MenuItemCase> items;
};

// A menu's title carries its access key, the first letter, before which "&" stands.
TEST_F(WindowTest, MenusHoldTheirItemsInOrderWithCaptionsAndShortcuts) {
    const std::vector<MenuCase> menus = {
        {"&File",
         {{"newFileClick", "New Program...", ""},
          {"openMenuItem", "Open...", "Ctrl+O"},
          {"saveMenuItem", "Save", "Ctrl+S"},
          {"saveAsMenuItem", "Save As...", ""},
          {"exitMenuItem", "Exit", ""}}},
        {"&Edit",
         {{"cutMenuItem", "Cut  Ctrl+x", "Ctrl+X"},
          {"copyMenuItem", "Copy  Ctrl+c", "Ctrl+C"},
          {"pasteMenuItem", "Paste  Ctrl+v", "Ctrl+V"},
          {"findMenuItem", "Find     Ctrl+f...", "Ctrl+F"},
          {"replaceMenuItem", "Replace  Ctrl+r", "Ctrl+R"},
          {"undoMenuItem", "Undo", ""},
          {"selectAllMenu", "Select All", ""}}},
        {"&Tools",
         {{"setCommandLineArgsClick", "Set Command-Line Args...", ""},
          {"showCommLineArgsMenu", "Show Command-Line Args", ""},
          {"biggerTextmenuItem", "Bigger Text", ""},
          {"smallerTextMenuItem", "Smaller Text", ""},
          {"ChooseZelInterp", "Choose Zelmar System", ""},
          {"ShowChosenInterp", "Show Chosen System", ""}}},
        {"&Help", {{"helpMenuItem", "Help...", ""}}}};
    TTMainForm& window = start();
    const QList<QAction*> bar = formControl<QMenuBar>(window, "MainMenu1")->actions();
    ASSERT_EQ(bar.size(), qsizetype(menus.size()));
    for (size_t m = 0; m < menus.size(); ++m) {
        const QAction* menuAction = bar[qsizetype(m)];
        EXPECT_EQ(menuAction->text(), QString::fromUtf8(menus[m].title));
        const QList<QAction*> items = menuAction->menu()->actions();
        ASSERT_EQ(items.size(), qsizetype(menus[m].items.size())) << menus[m].title;
        for (size_t i = 0; i < menus[m].items.size(); ++i) {
            const MenuItemCase& expected = menus[m].items[i];
            const QAction* item = items[qsizetype(i)];
            EXPECT_EQ(item->objectName(), QString::fromUtf8(expected.name));
            EXPECT_EQ(item->text(), QString::fromUtf8(expected.caption));
            EXPECT_EQ(item->shortcut(), QKeySequence(QString::fromUtf8(expected.shortcut)))
                << expected.name;
        }
    }
}

TEST_F(WindowTest, EditorAndMessageListFillTheSplitterPanes) {
    TTMainForm& window = start();
    EXPECT_EQ(window.editWin()->accessibleName(), QStringLiteral("Editor"));
    EXPECT_EQ(window.errorListBox()->accessibleName(), QStringLiteral("Messages"));
    EXPECT_EQ(window.editWin()->parentWidget(), formControl<QWidget>(window, "PairSplitterSide1"));
    EXPECT_EQ(window.errorListBox()->parentWidget(),
              formControl<QWidget>(window, "PairSplitterSide2"));
    EXPECT_EQ(formControl<QSplitter>(window, "PairSplitter1")->orientation(), Qt::Vertical);
    EXPECT_EQ(formControl<QSplitter>(window, "PairSplitter1")->handleWidth(), 4);
    // The Tab key moves between the other controls and passes the editor by.
    EXPECT_FALSE(window.editWin()->focusPolicy() & Qt::TabFocus);
}

TEST_F(WindowTest, ComesUpAtTheDesignSize) {
    TTMainForm& window = start();
    showActive();
    EXPECT_EQ(formControl<QWidget>(window, "clientArea")->size(), QSize(745, 723));
    EXPECT_EQ(formControl<QWidget>(window, "Panel1")->geometry(), QRect(0, 0, 745, 24));
    // The design's work area is taller than its client area: the message
    // list keeps its height and the editor takes the rest.
    const QList<int> panes = formControl<QSplitter>(window, "PairSplitter1")->sizes();
    EXPECT_EQ(panes[1], 142);
    EXPECT_EQ(panes[0] + 4 + panes[1], 723 - 24);
}

TEST_F(WindowTest, DraggingTheSplitterBarMovesTheSpaceBetweenThePanes) {
    TTMainForm& window = start();
    showActive();
    const QList<int> before = formControl<QSplitter>(window, "PairSplitter1")->sizes();
    QSplitterHandle* bar = formControl<QSplitter>(window, "PairSplitter1")->handle(1);
    const QPoint middle = bar->rect().center();
    QTest::mousePress(bar, Qt::LeftButton, {}, middle);
    QTest::mouseMove(bar, middle + QPoint(0, -100));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, middle + QPoint(0, -100));
    const QList<int> after = formControl<QSplitter>(window, "PairSplitter1")->sizes();
    EXPECT_EQ(after[0], before[0] - 100);
    EXPECT_EQ(after[1], before[1] + 100);
}

TEST_F(WindowTest, GrowingTheWindowGrowsTheWorkAreaAndTheButtonBarsWidth) {
    TTMainForm& window = start();
    showActive();
    const QList<int> before = formControl<QSplitter>(window, "PairSplitter1")->sizes();
    window.resize(window.width() + 80, window.height() + 120);
    QTest::qWait(1);
    EXPECT_EQ(formControl<QWidget>(window, "Panel1")->size(), QSize(745 + 80, 24));
    const QList<int> after = formControl<QSplitter>(window, "PairSplitter1")->sizes();
    EXPECT_EQ(after[0], before[0] + 120);
    EXPECT_EQ(after[1], before[1]);
}

// Also run with a scale factor that leaves the design no room (see CMakeLists.txt).
class WindowOnScreen : public WindowTest {};

TEST_F(WindowOnScreen, FitsTheAvailableAreaAndKeepsTheShareOfTheMessageList) {
    TTMainForm& window = start();
    showActive();
    const QRect available = window.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(window.frameGeometry())) << "outside the screen";

    const QSize client = formControl<QWidget>(window, "clientArea")->size();
    if (client.height() < 723) {
        // Fitted to a small screen: the message list keeps its share.
        const QList<int> panes = formControl<QSplitter>(window, "PairSplitter1")->sizes();
        const double share = double(panes[1]) / double(panes[0] + panes[1]);
        EXPECT_NEAR(share, 142.0 / (723 - 24 - 4), 0.01);
    } else {
        EXPECT_EQ(client, QSize(745, 723));
    }
}

}  // namespace
