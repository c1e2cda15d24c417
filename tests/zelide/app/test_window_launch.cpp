// SPDX-License-Identifier: GPL-3.0-or-later
// Run, Console and Cross Ref for real on Linux: the window's own desktop
// hands the batch file to a stand-in terminal on PATH, which runs zelbatch
// without a window; a stand-in interpreter records what reached it.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "app/mainwindow.h"
#include "editor/sourceeditor.h"
#include "fakeseams.h"
#include "platform/desktop.h"
#include "qtprinting.h"
#include "scopedvariable.h"

namespace {

// Messages are recorded and answered as by the fake; the waits are the real
// ones, in a real progress window.
class DialogsWithRealWaits final : public FakeUserDialogs {
public:
    std::unique_ptr<ProgressSession> beginProgress(const QString& title) override {
        FakeUserDialogs::beginProgress(title);
        return QtUserDialogs().beginProgress(title);
    }
};

class LaunchForReal : public ::testing::Test {
protected:
    LaunchForReal() {
        QDir root(m_root.path());
        for (const char* folder : {"ide", "bin", "zel tools", "my progs 100%"}) {
            root.mkpath(QString::fromLatin1(folder));
        }
        // The terminal runs its command without a window, with no keys to read.
        writeScript(
            QStringLiteral("bin/x-terminal-emulator"),
            "#!/bin/sh\n[ \"$1\" = -e ] && shift\nexec \"$@\" </dev/null >/dev/null 2>&1\n");
        writeScript(QStringLiteral("bin/xdg-open"), "#!/bin/sh\necho \"$1\" >> \"$ZEL_OPENED\"\n");
        // Run with the pretty-printer script, it "formats" the program by
        // appending a comment, as a real script would, and reports one remark.
        writeScript(QStringLiteral("zel tools/zelmar"),
                    "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } "
                    "> \"$ZEL_RECORD.part\" && mv \"$ZEL_RECORD.part\" \"$ZEL_RECORD\"\n"
                    "case \"$1\" in *zelpp.zel)\n"
                    "  folder=$(dirname \"$2\")\n"
                    "  cat \"$2\" > \"$folder/zelpp-result.zel\"\n"
                    "  printf ';; formatted\\r\\n' >> \"$folder/zelpp-result.zel\"\n"
                    "  printf 'Warning: one remark\\r\\n' > \"$folder/zelpp-status.txt\";;\n"
                    "esac\n");
        writeScript(QStringLiteral("ide/zelpp.zel"), ";; the pretty-printer\r\n");
        m_program = path("my progs 100%/demo %USERNAME% x.zel");
        QFile program(m_program);
        EXPECT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("print 1\r\n");
    }

    ~LaunchForReal() override { QDir::setCurrent(m_startDirectory); }

    QString path(const char* relative) const {
        return m_root.filePath(QString::fromUtf8(relative));
    }

    void writeScript(const QString& relative, const QByteArray& text) {
        QFile script(m_root.filePath(relative));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(text);
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }

    // The window started in the IDE folder, with the program open.
    TTMainForm& start() {
        QDir::setCurrent(path("ide"));
        QFile settings(path("ide/zel.ini"));
        EXPECT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(path("zel tools/zelmar").toUtf8() + "\r\n");
        settings.close();
        m_window = std::make_unique<TTMainForm>(m_dialogs, m_desktop);
        m_dialogs.fileAnswers.push_back(m_program);
        m_window->openMenuItemClick();
        return *m_window;
    }

    // The file's lines once it appears; the launch is detached, so it may take a moment.
    QStringList linesOnceThere(const QString& file) const {
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(file) && waited.elapsed() < 20000) {
            QTest::qWait(20);
        }
        QFile content(file);
        if (!content.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "nothing arrived in " << file.toStdString();
            return {};
        }
        return QString::fromUtf8(content.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    const QString m_startDirectory = QDir::currentPath();
    QTemporaryDir m_root;
    ScopedVariable m_path{"PATH",
                          (m_root.filePath(QStringLiteral("bin")) + ":/usr/bin:/bin").toUtf8()};
    ScopedVariable m_display{"DISPLAY", ":0"};
    ScopedVariable m_record{"ZEL_RECORD", m_root.filePath(QStringLiteral("record")).toUtf8()};
    ScopedVariable m_opened{"ZEL_OPENED", m_root.filePath(QStringLiteral("opened")).toUtf8()};
    QString m_program;
    DialogsWithRealWaits m_dialogs;
    QtDesktop m_desktop{QStringLiteral(ZELBATCH_PATH)};
    std::unique_ptr<TTMainForm> m_window;
};

TEST_F(LaunchForReal, RunGivesTheInterpreterTheProgramAndItsArgumentsInTheProgramsFolder) {
    TTMainForm& window = start();
    m_dialogs.textAnswers.push_back(QStringLiteral("10  twenty"));
    window.setCommandLineArgsClickClick();
    window.runButtonClick();
    EXPECT_EQ(linesOnceThere(path("record")),
              QStringList({path("my progs 100%"), QStringLiteral("--no-color"), m_program,
                           QStringLiteral("10"), QStringLiteral("twenty")}));
}

TEST_F(LaunchForReal, ConsoleStartsTheInterpreterAloneInTheProgramsFolder) {
    start().consoleButtonClick();
    EXPECT_EQ(linesOnceThere(path("record")),
              QStringList({path("my progs 100%"), QStringLiteral("--no-color")}));
}

TEST_F(LaunchForReal, CrossRefWritesTheListingBesideTheProgramAndOpensIt) {
    start().XrefSpellButtonClick();
    const QString listing = path("my progs 100%/crossref-result.txt");
    EXPECT_EQ(m_dialogs.shownTexts().back(),
              QStringLiteral("Cross-ref placed in the file: ") + listing);
    const QStringList opened = linesOnceThere(path("opened"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QFileInfo(opened.front()).canonicalFilePath(),
              QFileInfo(listing).canonicalFilePath());
    QFile content(listing);
    ASSERT_TRUE(content.open(QIODevice::ReadOnly));
    EXPECT_TRUE(content.readAll().startsWith("Cross-reference of: " + m_program.toUtf8() + "\r\n"));
}

// The fixed pauses of the script's contract make this take about 12 seconds.
TEST_F(LaunchForReal, ZelPpReformatsTheProgramThroughTheScriptAndShowsItsRemark) {
    TTMainForm& window = start();
    window.newUnitppClick();
    EXPECT_EQ(window.editWin()->editorBytes(), QByteArray("print 1\r\n;; formatted\r\n"));
    EXPECT_TRUE(window.editWin()->isDocumentModified());
    EXPECT_EQ(m_dialogs.shownTexts().back(),
              QStringLiteral("Non-fatal: \r\nWarning: one remark\r\n"));
    QFile backup(path("my progs 100%/safeOriginal.zel"));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), QByteArray("print 1\r\n"));
    EXPECT_EQ(linesOnceThere(path("record")),
              QStringList({path("ide"), path("ide/zelpp.zel"), m_program}));
}

}  // namespace
