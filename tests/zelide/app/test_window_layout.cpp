// SPDX-License-Identifier: GPL-3.0-or-later
// The window as it comes up: its controls, menus, bindings and start-up state.
#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTest>
#include <vector>

#include "windowdescription.h"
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

// The window as it comes up at its design size, compared with its golden
// description as a whole: title, client area, menus with captions and
// shortcuts, every named control with its place, caption and settings, and
// the form's bindings. ZELIDE_WRITE_GOLDEN=1 writes the window as it is.
TEST_F(WindowTest, IsAsItsGoldenDescriptionSays) {
    TTMainForm& window = start();
    showActive();
    const QString described = describeWindow(window, QStringLiteral(ZEL_WINDOW_FORM));
    QFile golden(QStringLiteral(ZEL_WINDOW_GOLDEN));
    if (qEnvironmentVariableIsSet("ZELIDE_WRITE_GOLDEN")) {
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
        golden.write(described.toUtf8());
        return;
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << ZEL_WINDOW_GOLDEN;
    EXPECT_EQ(described, QString::fromUtf8(golden.readAll()));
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
