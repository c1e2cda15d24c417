// SPDX-License-Identifier: GPL-3.0-or-later
// Zel pp with a scripted stand-in for the pretty-printer: it leaves its
// result and status files at a chosen wait of the command, or never.
#include <QDir>
#include <QFile>

#include "windowfixture.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

class PrettyPrinter : public WindowTest {
protected:
    PrettyPrinter() {
        m_program = docPath(QStringLiteral("demo.zel"));
        writeFile(m_program, "print 1\r\n");
        writeFile(idePath(QStringLiteral("zelpp.zel")), ";; the pretty-printer\r\n");
    }

    void startWithProgram() {
        start();
        chooseInterpreter(QStringLiteral("/opt/zelmar"));
        openDocument(m_program);
        typeText(QStringLiteral("print  2"));
    }

    // The stand-in leaves its files when the command waits for `when`
    // (the length of a fixed pause, or 0 for the poll).
    void scriptWritesAt(int when, const QByteArray& result, const QByteArray& status) {
        m_dialogs.onWait = [=, this](const ShownDialog& wait, const std::function<bool()>& ready) {
            if ((wait.polled ? 0 : wait.milliseconds) == when) {
                writeFile(docPath(QStringLiteral("zelpp-result.zel")), result);
                writeFile(docPath(QStringLiteral("zelpp-status.txt")), status);
            }
            return ready && ready() ? WaitEnd::Ready : WaitEnd::Elapsed;
        };
    }

    std::vector<QString> messages() const {
        std::vector<QString> texts;
        for (const ShownDialog& shown : m_dialogs.shown) {
            if (shown.kind == ShownDialog::Kind::Message) {
                texts.push_back(shown.text);
            }
        }
        return texts;
    }

    // The waits in order: their lengths, 0 for the poll.
    std::vector<int> waits() const {
        std::vector<int> lengths;
        for (const ShownDialog& shown : m_dialogs.shown) {
            if (shown.kind == ShownDialog::Kind::Wait) {
                lengths.push_back(shown.polled ? 0 : shown.milliseconds);
            }
        }
        return lengths;
    }

    static const QString starting;
    static const QString finished;
    QString m_program;
};

const QString PrettyPrinter::starting =
    QStringLiteral("Zelpp starting. Click ok, then wait some time for \"Safe to continue\" popup");
const QString PrettyPrinter::finished = QStringLiteral("zelpp finished.  Safe to continue");

TEST_F(PrettyPrinter, SavesBacksUpLaunchesWaitsAndLoadsTheResultAsOneUndoableStep) {
    startWithProgram();
    scriptWritesAt(0, "print 1\r\nprint 2\r\n", "");
    m_window->newUnitppClick();

    EXPECT_EQ(readFile(m_program), QByteArray("print 1\r\nprint  2"));
    EXPECT_EQ(readFile(docPath(QStringLiteral("safeOriginal.zel"))),
              QByteArray("print 1\r\nprint  2"));
    ASSERT_EQ(m_desktop.opened.size(), 1u);
    EXPECT_EQ(m_desktop.opened.front().file, idePath(QStringLiteral("dorun-zelpp.bat")));
    EXPECT_EQ(m_desktop.opened.front().bytes, "\"/opt/zelmar\" \"" +
                                                  idePath(QStringLiteral("zelpp.zel")).toUtf8() +
                                                  "\"  \"" + m_program.toUtf8() + "\"\r\n");
    EXPECT_EQ(waits(), (std::vector<int>{500, 1000, 500, 600, 0, 9000, 500}));
    EXPECT_EQ(messages(), (std::vector<QString>{starting, finished}));

    EXPECT_EQ(editorText(), QByteArray("print 1\r\nprint 2\r\n"));
    EXPECT_TRUE(m_window->editWin()->isDocumentModified());
    EXPECT_EQ(m_window->state().fileNameWithPath, m_program);
    m_window->editWin()->undo();
    EXPECT_EQ(editorText(), QByteArray("print 1\r\nprint  2"));
}

// A progress window before the start box would be taken for it, and a
// Return meant for the box would cancel: the pauses before it have no window.
TEST_F(PrettyPrinter, TheProgressWindowComesOnlyOnceTheStartBoxIsClosed) {
    startWithProgram();
    scriptWritesAt(0, "x\r\n", "");
    m_window->newUnitppClick();
    using Kind = ShownDialog::Kind;
    struct Step {
        Kind kind;
        int milliseconds;
        bool quiet;
        bool operator==(const Step&) const = default;
    };
    std::vector<Step> order;
    for (const ShownDialog& shown : m_dialogs.shown) {
        order.push_back({shown.kind,
                         shown.kind == Kind::Wait ? (shown.polled ? 0 : shown.milliseconds) : -1,
                         shown.quiet});
    }
    EXPECT_EQ(order, (std::vector<Step>{{Kind::Wait, 500, true},
                                        {Kind::Wait, 1000, true},
                                        {Kind::Wait, 500, true},
                                        {Kind::Message, -1, false},
                                        {Kind::Progress, -1, false},
                                        {Kind::Wait, 600, false},
                                        {Kind::Wait, 0, false},
                                        {Kind::Wait, 9000, false},
                                        {Kind::Message, -1, false},
                                        {Kind::Wait, 500, false}}));
}

TEST_F(PrettyPrinter, WithoutTheScriptSaysSoAtOnceAndStartsNothing) {
    startWithProgram();
    ASSERT_TRUE(QFile::remove(idePath(QStringLiteral("zelpp.zel"))));
    m_window->newUnitppClick();
    const ShownDialog told = m_dialogs.only();
    EXPECT_EQ(told.messageKind, MessageKind::Warning);
    EXPECT_TRUE(told.text.contains(QStringLiteral("zelpp.zel")));
    EXPECT_TRUE(told.text.contains(m_window->state().IDEDirectory + QStringLiteral("\r\n")));
    EXPECT_TRUE(m_desktop.opened.empty());
    EXPECT_FALSE(QFile::exists(idePath(QStringLiteral("dorun-zelpp.bat"))));
    EXPECT_FALSE(QFile::exists(docPath(QStringLiteral("safeOriginal.zel"))));
    EXPECT_EQ(readFile(m_program), QByteArray("print 1\r\n"));
}

TEST_F(PrettyPrinter, AnUndoBackToTheSavedTextCountsAsUnmodified) {
    startWithProgram();
    scriptWritesAt(0, "print 1\r\nprint 2\r\n", "");
    m_window->newUnitppClick();
    ASSERT_TRUE(m_window->editWin()->isDocumentModified());
    m_window->undoMenuItemClick();
    EXPECT_EQ(editorText(), readFile(m_program));
    EXPECT_FALSE(m_window->editWin()->isDocumentModified());
    m_dialogs.shown.clear();
    EXPECT_TRUE(m_window->close()) << "closing asked";
    EXPECT_TRUE(m_dialogs.shown.empty());
}

struct StatusCase {
    const char* name;
    const char* status;
    bool loaded;
    const char* message;  // after the finished message; empty: none
};

void PrintTo(const StatusCase& statusCase, std::ostream* out) {
    *out << statusCase.name;
}

class PrettyPrinterStatuses : public PrettyPrinter,
                              public ::testing::WithParamInterface<StatusCase> {};

TEST_P(PrettyPrinterStatuses, DecideWhetherTheResultIsLoadedAndWhatIsShown) {
    const StatusCase& c = GetParam();
    startWithProgram();
    scriptWritesAt(0, "formatted\r\n", c.status);
    m_window->newUnitppClick();
    EXPECT_EQ(editorText(), QByteArray(c.loaded ? "formatted\r\n" : "print 1\r\nprint  2"));
    std::vector<QString> expected{starting, finished};
    if (*c.message != '\0') {
        expected.push_back(QString::fromUtf8(c.message));
    }
    EXPECT_EQ(messages(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrettyPrinterStatuses,
    ::testing::Values(StatusCase{"Empty", "", true, ""},
                      StatusCase{"OnlyRemarks", "3 lines\r\n", true, ""},
                      StatusCase{"AWarning", "line 2\nWarning: long line\n", true,
                                 "Non-fatal: \r\nline 2\r\nWarning: long line\r\n"},
                      StatusCase{"AnError", "Error: open block\r", false,
                                 "Not reformatted: \r\nError: open block\r\n"},
                      StatusCase{"OtherCasesCountForNothing", "WARNING\nerror\n", true, ""},
                      StatusCase{"BothWordsRefuse", "Warning: an Error ahead", false,
                                 "Not reformatted: \r\nWarning: an Error ahead\r\n"},
                      StatusCase{"ErrorAmongOthers", "ok\nWarning w\nError e\n", false,
                                 "Not reformatted: \r\nok\r\nWarning w\r\nError e\r\n"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PrettyPrinter, AResultLeftBeforeThePollIsTakenAtOnce) {
    startWithProgram();
    scriptWritesAt(600, "early\r\n", "");
    m_window->newUnitppClick();
    EXPECT_EQ(editorText(), QByteArray("early\r\n"));
}

TEST_F(PrettyPrinter, AnEarlierResultIsRemovedAndNoResultEndsTheWaitWithAMessage) {
    startWithProgram();
    writeFile(docPath(QStringLiteral("zelpp-result.zel")), "old result\r\n");
    m_window->newUnitppClick();  // the script never writes
    EXPECT_FALSE(QFile::exists(docPath(QStringLiteral("zelpp-result.zel"))));
    EXPECT_EQ(waits(), (std::vector<int>{500, 1000, 500, 600, 0}));
    const std::vector<QString> shown = messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], starting);
    for (const QString& named :
         {QStringLiteral("120 seconds"), QStringLiteral("/opt/zelmar"),
          idePath(QStringLiteral("zelpp.zel")), QStringLiteral("zelpp-status.txt"),
          QStringLiteral("run the batch file by hand in a console:\r\n"),
          QStringLiteral("\"%1\"\r\n").arg(idePath(QStringLiteral("dorun-zelpp.bat")))}) {
        EXPECT_TRUE(shown[1].contains(named)) << named.toStdString();
    }
    EXPECT_EQ(editorText(), QByteArray("print 1\r\nprint  2"));
}

// The pauses before the start box cannot be cancelled: asked to, they go on.
TEST_F(PrettyPrinter, CancelInAnyWaitOfTheProgressWindowLoadsNothingAndSaysSo) {
    for (const int cancelledWait : {600, 0, 9000, 500}) {
        writeFile(m_program, "print 1\r\n");
        startWithProgram();
        m_dialogs.shown.clear();
        m_dialogs.onWait = [&](const ShownDialog& wait, const std::function<bool()>&) {
            if (wait.polled) {
                writeFile(docPath(QStringLiteral("zelpp-result.zel")), "formatted\r\n");
                writeFile(docPath(QStringLiteral("zelpp-status.txt")), "");
            }
            const int length = wait.polled ? 0 : wait.milliseconds;
            return length == cancelledWait ? WaitEnd::Cancelled
                                           : (wait.polled ? WaitEnd::Ready : WaitEnd::Elapsed);
        };
        m_window->newUnitppClick();
        EXPECT_EQ(editorText(), QByteArray("print 1\r\nprint  2")) << cancelledWait;
        EXPECT_EQ(readFile(m_program), QByteArray("print 1\r\nprint  2"));
        EXPECT_EQ(readFile(docPath(QStringLiteral("safeOriginal.zel"))),
                  QByteArray("print 1\r\nprint  2"));
        EXPECT_EQ(messages().front(), starting) << cancelledWait;
        EXPECT_TRUE(messages().back().startsWith(QStringLiteral("Zel pp was cancelled")))
            << cancelledWait;
        EXPECT_EQ(waits().back(), cancelledWait);
        m_window.reset();
        m_desktop.opened.clear();
    }
}

TEST_F(PrettyPrinter, AFailedCopyStopsBeforeTheLaunch) {
    startWithProgram();
    m_desktop.copyFails = true;
    m_window->newUnitppClick();
    EXPECT_EQ(messages(), std::vector<QString>{QStringLiteral(
                              "copy is false when running pretty bat - zeled system error!")});
    EXPECT_TRUE(m_desktop.opened.empty());
    EXPECT_FALSE(QFile::exists(idePath(QStringLiteral("dorun-zelpp.bat"))));
}

TEST_F(PrettyPrinter, AMissingStatusFileStopsWithTheReason) {
    startWithProgram();
    m_dialogs.onWait = [this](const ShownDialog& wait, const std::function<bool()>& ready) {
        if (wait.polled) {
            writeFile(docPath(QStringLiteral("zelpp-result.zel")), "formatted\r\n");
        }
        return ready && ready() ? WaitEnd::Ready : WaitEnd::Elapsed;
    };
    m_window->newUnitppClick();
    EXPECT_TRUE(messages().back().startsWith(QStringLiteral("Cannot read \"") +
                                             docPath(QStringLiteral("zelpp-status.txt"))));
    EXPECT_EQ(editorText(), QByteArray("print 1\r\nprint  2"));
}

TEST_F(PrettyPrinter, AnEarlierStatusIsRemovedSoOnlyThisRunsStatusDecides) {
    startWithProgram();
    writeFile(docPath(QStringLiteral("zelpp-status.txt")), "Error: from an earlier run\r\n");
    bool earlierStatusThereAtTheLaunch = true;
    m_dialogs.onWait = [&](const ShownDialog& wait, const std::function<bool()>& ready) {
        if (wait.polled) {
            earlierStatusThereAtTheLaunch =
                QFile::exists(docPath(QStringLiteral("zelpp-status.txt")));
            writeFile(docPath(QStringLiteral("zelpp-result.zel")), "formatted\r\n");
        }
        return ready && ready() ? WaitEnd::Ready : WaitEnd::Elapsed;
    };
    m_window->newUnitppClick();
    EXPECT_FALSE(earlierStatusThereAtTheLaunch);
    EXPECT_TRUE(messages().back().startsWith(QStringLiteral("Cannot read \"") +
                                             docPath(QStringLiteral("zelpp-status.txt"))));
    EXPECT_EQ(editorText(), QByteArray("print 1\r\nprint  2"));
}

// Only a regular file is read: a FIFO would hold the window in open(), a
// device without end would fill its memory.
struct StrangeFileCase {
    const char* name;
    const char* file;  // made a FIFO or a link to a device by the script
    bool fifo;
};

void PrintTo(const StrangeFileCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class PrettyPrinterStrangeFiles : public PrettyPrinter,
                                  public ::testing::WithParamInterface<StrangeFileCase> {};

TEST_P(PrettyPrinterStrangeFiles, AreRefusedAtOnceAndNothingIsLoaded) {
#ifdef _WIN32
    GTEST_SKIP() << "no FIFOs or device links in a Windows folder";
#else
    const StrangeFileCase& c = GetParam();
    startWithProgram();
    const QString strange = docPath(QString::fromLatin1(c.file));
    m_dialogs.onWait = [&](const ShownDialog& wait, const std::function<bool()>& ready) {
        if (wait.polled) {
            writeFile(docPath(QStringLiteral("zelpp-result.zel")), "formatted\r\n");
            writeFile(docPath(QStringLiteral("zelpp-status.txt")), "");
            QFile::remove(strange);
            if (c.fifo) {
                EXPECT_EQ(mkfifo(QFile::encodeName(strange).constData(), 0600), 0);
            } else {
                EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), strange));
            }
        }
        return ready && ready() ? WaitEnd::Ready : WaitEnd::Elapsed;
    };
    m_window->newUnitppClick();
    EXPECT_EQ(messages().back(),
              QStringLiteral("Cannot read \"%1\":\r\nNot a regular file").arg(strange));
    EXPECT_EQ(editorText(), QByteArray("print 1\r\nprint  2"));
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrettyPrinterStrangeFiles,
    ::testing::Values(StrangeFileCase{"StatusAFifo", "zelpp-status.txt", true},
                      StrangeFileCase{"StatusALinkToZeros", "zelpp-status.txt", false},
                      StrangeFileCase{"ResultAFifo", "zelpp-result.zel", true},
                      StrangeFileCase{"ResultALinkToZeros", "zelpp-result.zel", false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PrettyPrinter, AStatusOfThousandsOfLinesShowsTheFirstOnesAndWhereTheRestAre) {
    startWithProgram();
    QByteArray status = "Error: first\r\n";
    for (int line = 2; line <= 200000; ++line) {
        status += "Error: line " + QByteArray::number(line) + "\r\n";
    }
    scriptWritesAt(0, "formatted\r\n", status);
    m_window->newUnitppClick();
    const QString shown = messages().back();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Not reformatted: \r\nError: first\r\n")));
    EXPECT_EQ(shown.count(QStringLiteral("\r\n")), 1 + shownStatusLines + 1);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("(%1 more lines: all of them are in %2)\r\n")
                                   .arg(200000 - shownStatusLines)
                                   .arg(docPath(QStringLiteral("zelpp-status.txt")))));
}

TEST_F(PrettyPrinter, TheBatchFileGoesWhereTheLastCommandLeftTheWorkingDirectory) {
    startWithProgram();
    m_window->consoleButtonClick();  // the program's folder is now current
    m_desktop.opened.clear();
    scriptWritesAt(0, "x\r\n", "");
    m_window->newUnitppClick();
    ASSERT_FALSE(m_desktop.opened.empty());
    EXPECT_EQ(m_desktop.opened.front().file, docPath(QStringLiteral("dorun-zelpp.bat")));
}

TEST_F(PrettyPrinter, AnUnnamedProgramIsNotFormatted) {
    start();
    chooseInterpreter(QStringLiteral("/opt/zelmar"));
    m_window->newUnitppClick();
    EXPECT_TRUE(m_dialogs.shown.empty());
    EXPECT_TRUE(m_desktop.opened.empty());
}

}  // namespace
