// SPDX-License-Identifier: GPL-3.0-or-later
// The real desktop seam, for the parts that need no viewer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/desktop.h"
#include "qtprinting.h"
#include "scopedvariable.h"

namespace {

class QtDesktopTest : public ::testing::Test {
protected:
    ~QtDesktopTest() override { QDir::setCurrent(m_startDirectory); }

    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static QByteArray contentOf(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    const QString m_startDirectory = QDir::currentPath();
    QTemporaryDir m_folder;
    QtDesktop m_desktop;
};

TEST_F(QtDesktopTest, ChangesTheWorkingDirectoryAndReportsItNatively) {
    const QString folder = QDir::toNativeSeparators(m_folder.path());
    EXPECT_EQ(m_desktop.setCurrentDirectory(folder), QString());
    EXPECT_EQ(m_desktop.currentDirectory(), folder);
    EXPECT_EQ(QDir::currentPath(), m_folder.path());
}

TEST_F(QtDesktopTest, AFailedChangeGivesTheReasonAndStaysWhereItWas) {
    const QString before = m_desktop.currentDirectory();
    const QString plainFile = m_folder.filePath(QStringLiteral("file"));
    write(plainFile, "x");
    for (const QString& target : {m_folder.filePath(QStringLiteral("missing")), plainFile}) {
        EXPECT_NE(m_desktop.setCurrentDirectory(target), QString()) << target.toStdString();
        EXPECT_EQ(m_desktop.currentDirectory(), before);
    }
}

TEST_F(QtDesktopTest, CopyReplacesAnExistingTarget) {
    const QString source = m_folder.filePath(QStringLiteral("demo.zel"));
    const QString target = m_folder.filePath(QStringLiteral("safeOriginal.zel"));
    write(source, "new\r\n");
    write(target, "an older and longer copy\r\n");
    EXPECT_TRUE(m_desktop.copyFile(source, target));
    EXPECT_EQ(contentOf(target), QByteArray("new\r\n"));
    EXPECT_EQ(contentOf(source), QByteArray("new\r\n"));
}

TEST_F(QtDesktopTest, CopyOfAMissingSourceFails) {
    EXPECT_FALSE(m_desktop.copyFile(m_folder.filePath(QStringLiteral("none")),
                                    m_folder.filePath(QStringLiteral("copy"))));
}

#ifndef _WIN32
// Nothing on PATH: no opener, no terminal. The batch runner stands in for
// one that does nothing.
TEST_F(QtDesktopTest, SaysWhatToInstallWhereTheDesktopLacksAnOpenerOrATerminal) {
    const ScopedVariable path("PATH", QFile::encodeName(m_folder.path()));
    const ScopedVariable display("DISPLAY", ":0");
    QtDesktop desktop(QStringLiteral("/bin/true"));
    const QString text = m_folder.filePath(QStringLiteral("zeledhelp.txt"));
    const QString batch = m_folder.filePath(QStringLiteral("docomp.bat"));
    const QString noOpener = desktop.openDocument(text);
    const QString noTerminal = desktop.openDocument(batch);
    EXPECT_TRUE(noOpener.contains(QStringLiteral("Install xdg-utils"))) << noOpener.toStdString();
    EXPECT_TRUE(noOpener.contains(text));
    EXPECT_TRUE(noTerminal.contains(QStringLiteral("Install xterm"))) << noTerminal.toStdString();
    EXPECT_TRUE(noTerminal.contains(batch));
}
#endif

}  // namespace
