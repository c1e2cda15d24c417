// SPDX-License-Identifier: GPL-3.0-or-later
// Run, Console, Cross Ref, Help and Code Fragments: the batch files they
// write, where the working directory is when they launch, and how they stop.
#include <QDir>
#include <QFileInfo>
#include <QListWidget>

#include "windowfixture.h"

namespace {

class ToolCommands : public WindowTest {
protected:
    ToolCommands() {
        QDir(m_documents.path()).mkpath(QStringLiteral("my progs 100%"));
        m_folder = docPath(QStringLiteral("my progs 100%"));
        m_program = inFolder("demo %USERNAME%.zel");
        writeFile(m_program, "print 1\r\n");
    }

    // A named document with an interpreter chosen, after start-up.
    void startWithProgram(bool interpreterChosen = true) {
        start();
        if (interpreterChosen) {
            chooseInterpreter(QStringLiteral("/opt/zel tools/zelmar"));
        }
        openDocument(m_program);
        m_desktop.directoryChanges.clear();
    }

    QString inFolder(const char* name) const {
        return QDir::toNativeSeparators(QDir(m_folder).filePath(QString::fromLatin1(name)));
    }

    QString m_folder;
    QString m_program;
};

TEST_F(ToolCommands, RunSavesWritesDocompBatAndOpensItFromTheProgramsFolder) {
    startWithProgram();
    setRunArguments(QStringLiteral("10 20"));
    m_window->errorListBox()->addItem(QStringLiteral("an old message"));
    typeText(QStringLiteral("print 2"));
    m_window->runButtonClick();

    EXPECT_EQ(readFile(m_program), QByteArray("print 1\r\nprint 2"));
    EXPECT_FALSE(m_window->editWin()->isDocumentModified());
    EXPECT_EQ(m_window->errorListBox()->count(), 0);
    EXPECT_EQ(m_desktop.directoryChanges, std::vector<QString>{m_folder});
    ASSERT_EQ(m_desktop.opened.size(), 1u);
    const OpenedFile& opened = m_desktop.opened.front();
    EXPECT_EQ(opened.file, inFolder("docomp.bat"));
    EXPECT_EQ(opened.directory, m_folder);
    EXPECT_EQ(opened.bytes, "\"/opt/zel tools/zelmar\" --no-color  \"" +
                                m_program.toUtf8().replace("%", "%%") + "\" 10 20\r\npause\r\n");
    EXPECT_TRUE(m_dialogs.shown.empty());
}

TEST_F(ToolCommands, RunWritesTheProgramEvenWhenNothingChanged) {
    startWithProgram();
    writeFile(m_program, "changed on disk\r\n");
    m_window->runButtonClick();
    EXPECT_EQ(readFile(m_program), QByteArray("print 1\r\n"));
    EXPECT_EQ(m_desktop.opened.size(), 1u);
}

struct GuardCase {
    const char* name;
    bool named;
    bool interpreterChosen;
    const char* message;
};

void PrintTo(const GuardCase& guard, std::ostream* out) {
    *out << guard.name;
}

class RunGuards : public ToolCommands, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(RunGuards, StopRunWithTheirMessage) {
    const GuardCase& c = GetParam();
    if (c.named) {
        startWithProgram(c.interpreterChosen);
    } else {
        start();
        chooseInterpreter(QStringLiteral("/opt/zelmar"));
    }
    m_window->runButtonClick();
    const ShownDialog shown = m_dialogs.only();
    EXPECT_EQ(shown.text, QString::fromUtf8(c.message));
    EXPECT_EQ(shown.messageKind, MessageKind::Plain);
    EXPECT_TRUE(m_desktop.opened.empty());
    EXPECT_FALSE(QFile::exists(inFolder("docomp.bat")));
}

INSTANTIATE_TEST_SUITE_P(
    Guards, RunGuards,
    ::testing::Values(GuardCase{"NoName", false, true, "No Zel program !  (not saved?)"},
                      GuardCase{"NoInterpreter", true, false,
                                "No Zel system available - please see:  Tools | Configure."}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ToolCommands, APathWithADoubleQuoteStopsRunBeforeAnythingIsWritten) {
    startWithProgram();
    chooseInterpreter(QStringLiteral("/opt/\"z\"/zelmar"));
    typeText(QStringLiteral("typed"));
    m_window->runButtonClick();
    EXPECT_EQ(m_dialogs.only().messageKind, MessageKind::Error);
    EXPECT_TRUE(m_dialogs.only().text.contains(QStringLiteral("/opt/\"z\"/zelmar")));
    EXPECT_EQ(readFile(m_program), QByteArray("print 1\r\n"));
    EXPECT_TRUE(m_window->editWin()->isDocumentModified());
    EXPECT_FALSE(QFile::exists(inFolder("docomp.bat")));
    EXPECT_TRUE(m_desktop.opened.empty());
}

TEST_F(ToolCommands, AFailedSaveStopsRunAndCrossRef) {
    for (const auto command : {&TTMainForm::runButtonClick, &TTMainForm::XrefSpellButtonClick}) {
        startWithProgram();
        typeText(QStringLiteral("typed"));
        ASSERT_TRUE(QDir(m_folder).removeRecursively());
        (m_window.get()->*command)();
        EXPECT_TRUE(m_dialogs.only().text.startsWith(QStringLiteral("Cannot write")));
        EXPECT_TRUE(m_window->editWin()->isDocumentModified());
        EXPECT_TRUE(m_desktop.opened.empty());
        EXPECT_TRUE(m_desktop.directoryChanges.empty());
        QDir(m_documents.path()).mkpath(QStringLiteral("my progs 100%"));
        writeFile(m_program, "print 1\r\n");
        m_dialogs.shown.clear();
    }
}

TEST_F(ToolCommands, ABatchFileThatCannotBeWrittenStopsRunWithTheReason) {
    startWithProgram();
    QDir(m_folder).mkdir(QStringLiteral("docomp.bat"));  // a folder in the way
    m_window->runButtonClick();
    EXPECT_TRUE(m_dialogs.only().text.startsWith(QStringLiteral("Cannot write \"") +
                                                 inFolder("docomp.bat")));
    EXPECT_TRUE(m_desktop.opened.empty());
    EXPECT_TRUE(m_desktop.directoryChanges.empty());
}

TEST_F(ToolCommands, AFolderThatCannotBeEnteredStopsRunAfterItsBatchFile) {
    startWithProgram();
    m_desktop.directoryFailure = QStringLiteral("Permission denied");
    m_window->runButtonClick();
    EXPECT_TRUE(m_dialogs.only().text.endsWith(QStringLiteral("Permission denied")));
    EXPECT_TRUE(QFile::exists(inFolder("docomp.bat")));
    EXPECT_TRUE(m_desktop.opened.empty());
}

TEST_F(ToolCommands, ConsoleGoesToTheProgramsFolderFirstAndWritesDorunReplBatThere) {
    startWithProgram();
    typeText(QStringLiteral("not saved by Console"));
    m_window->consoleButtonClick();
    EXPECT_EQ(m_desktop.directoryChanges, std::vector<QString>{m_folder});
    ASSERT_EQ(m_desktop.opened.size(), 1u);
    EXPECT_EQ(m_desktop.opened.front().file, inFolder("dorun-repl.bat"));
    EXPECT_EQ(m_desktop.opened.front().bytes, "\"/opt/zel tools/zelmar\" --no-color \r\npause\r\n");
    EXPECT_EQ(readFile(m_program), QByteArray("print 1\r\n"));
    EXPECT_TRUE(m_window->editWin()->isDocumentModified());
    EXPECT_TRUE(m_dialogs.shown.empty());
}

TEST_F(ToolCommands, ConsoleWithoutANameOrAnInterpreterWritesIntoTheCurrentFolder) {
    start();
    m_desktop.directoryChanges.clear();
    m_window->consoleButtonClick();
    EXPECT_TRUE(m_desktop.directoryChanges.empty());
    ASSERT_EQ(m_desktop.opened.size(), 1u);
    EXPECT_EQ(m_desktop.opened.front().file, idePath(QStringLiteral("dorun-repl.bat")));
    EXPECT_EQ(m_desktop.opened.front().bytes, "\"\" --no-color \r\npause\r\n");
}

TEST_F(ToolCommands, ConsoleStopsWhenTheProgramsFolderCannotBeEntered) {
    startWithProgram();
    m_desktop.directoryFailure = QStringLiteral("No such file or directory");
    m_window->consoleButtonClick();
    EXPECT_TRUE(m_dialogs.only().text.endsWith(QStringLiteral("No such file or directory")));
    EXPECT_FALSE(QFile::exists(inFolder("dorun-repl.bat")));
    EXPECT_FALSE(QFile::exists(idePath(QStringLiteral("dorun-repl.bat"))));
    EXPECT_TRUE(m_desktop.opened.empty());
}

TEST_F(ToolCommands, CrossRefSavesRunsTheListerFromTheIdeFolderAndSaysWhereTheListingGoes) {
    startWithProgram();
    typeText(QStringLiteral("print 2"));
    m_window->XrefSpellButtonClick();
    EXPECT_EQ(readFile(m_program), QByteArray("print 1\r\nprint 2"));
    EXPECT_EQ(m_desktop.directoryChanges, std::vector<QString>{m_window->state().IDEDirectory});
    ASSERT_EQ(m_desktop.opened.size(), 1u);
    EXPECT_EQ(m_desktop.opened.front().file, idePath(QStringLiteral("dorun-cross.bat")));
    EXPECT_EQ(m_desktop.opened.front().bytes,
              "zelcrossref.exe \"" + m_program.toUtf8().replace("%", "%%") + "\"\r\n");
    EXPECT_EQ(m_dialogs.only().text,
              QStringLiteral("Cross-ref placed in the file: ") + inFolder("crossref-result.txt"));
}

TEST_F(ToolCommands, CrossRefWithoutANameDoesNothing) {
    start();
    m_desktop.directoryChanges.clear();
    m_window->XrefSpellButtonClick();
    EXPECT_TRUE(m_dialogs.shown.empty());
    EXPECT_TRUE(m_desktop.opened.empty());
    EXPECT_TRUE(m_desktop.directoryChanges.empty());
}

TEST_F(ToolCommands, HelpOpensTheHelpFileOnlyOnceAnInterpreterIsChosen) {
    start();
    m_desktop.directoryChanges.clear();
    m_window->helpMenuItemClick();
    EXPECT_EQ(m_dialogs.only().text,
              QStringLiteral("Not configured yet - look at zeledhelp.txt  with a text editor."));
    EXPECT_TRUE(m_desktop.opened.empty());

    chooseInterpreter(QStringLiteral("/opt/zelmar"));
    m_window->helpMenuItemClick();
    ASSERT_EQ(m_desktop.opened.size(), 1u);
    EXPECT_EQ(m_desktop.opened.front().file, idePath(QStringLiteral("zeledhelp.txt")));
    EXPECT_TRUE(m_desktop.directoryChanges.empty());
}

TEST_F(ToolCommands, CodeFragmentsGoesToTheIdeFolderAndOpensTheFragments) {
    startWithProgram();
    m_window->consoleButtonClick();  // leaves the program's folder current
    m_desktop.opened.clear();
    m_desktop.directoryChanges.clear();
    m_window->FragmentsButtonClick();
    EXPECT_EQ(m_desktop.directoryChanges, std::vector<QString>{m_window->state().IDEDirectory});
    ASSERT_EQ(m_desktop.opened.size(), 1u);
    EXPECT_EQ(m_desktop.opened.front().file, idePath(QStringLiteral("zeledfragments.txt")));
    EXPECT_EQ(m_desktop.opened.front().directory, m_window->state().IDEDirectory);

    m_desktop.directoryFailure = QStringLiteral("Permission denied");
    m_window->FragmentsButtonClick();
    EXPECT_EQ(m_desktop.opened.size(), 1u);
    EXPECT_TRUE(m_dialogs.only().text.endsWith(QStringLiteral("Permission denied")));
}

// Where the desktop has no opener or no terminal, the command says so once,
// naming what to install, instead of seeming to do nothing.
class WhatTheDesktopLacks : public ToolCommands,
                            public ::testing::WithParamInterface<void (TTMainForm::*)()> {};

TEST_P(WhatTheDesktopLacks, IsToldOnceByTheCommand) {
    startWithProgram();
    m_desktop.lack = QStringLiteral("Install xdg-utils, which provides xdg-open.");
    (m_window.get()->*GetParam())();
    ASSERT_EQ(m_desktop.opened.size(), 1u);
    int told = 0;
    for (const ShownDialog& shown : m_dialogs.shown) {
        if (shown.text == m_desktop.lack) {
            EXPECT_EQ(shown.messageKind, MessageKind::Warning);
            ++told;
        }
    }
    EXPECT_EQ(told, 1);
}

INSTANTIATE_TEST_SUITE_P(Commands, WhatTheDesktopLacks,
                         ::testing::Values(&TTMainForm::runButtonClick,
                                           &TTMainForm::consoleButtonClick,
                                           &TTMainForm::XrefSpellButtonClick,
                                           &TTMainForm::helpMenuItemClick,
                                           &TTMainForm::FragmentsButtonClick));

// Windows names no file or folder with a line break.
#ifndef _WIN32
// A folder whose name holds a line break: written into a batch line, the
// text after the break would run as a command of its own.
struct LineBreakCase {
    const char* name;
    const char* folder;
    void (TTMainForm::*command)();
};

void PrintTo(const LineBreakCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class LineBreakInAFolder : public WindowTest, public ::testing::WithParamInterface<LineBreakCase> {
protected:
    // Nothing of the command happened: no file saved, backed up or written,
    // no folder entered, nothing started; one message named the path.
    void expectStoppedNamingThePath(const QString& program, const QString& namedPath) {
        EXPECT_EQ(m_dialogs.only().messageKind, MessageKind::Error);
        EXPECT_TRUE(m_dialogs.only().text.contains(namedPath))
            << m_dialogs.only().text.toStdString();
        EXPECT_EQ(readFile(program), QByteArray("print 1\r\n"));
        EXPECT_TRUE(m_window->editWin()->isDocumentModified());
        EXPECT_TRUE(m_desktop.opened.empty());
        EXPECT_TRUE(m_desktop.directoryChanges.empty());
        const QString folder = QFileInfo(program).path();
        for (const char* name :
             {"docomp.bat", "dorun-cross.bat", "dorun-zelpp.bat", "safeOriginal.zel"}) {
            EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QString::fromLatin1(name)))) << name;
            EXPECT_FALSE(QFile::exists(idePath(QString::fromLatin1(name)))) << name;
        }
    }

    // The window started with `program` open, typed into, an interpreter chosen.
    void startEditing(const QString& program) {
        writeFile(program, "print 1\r\n");
        start();
        chooseInterpreter(QStringLiteral("/opt/zelmar"));
        openDocument(program);
        m_desktop.directoryChanges.clear();
        typeText(QStringLiteral("typed"));
    }
};

TEST_P(LineBreakInAFolder, OfTheProgramStopsTheCommandBeforeAnythingIsWritten) {
    const LineBreakCase& c = GetParam();
    const QString folder = QString::fromUtf8(c.folder);
    ASSERT_TRUE(QDir(m_documents.path()).mkpath(folder));
    const QString program = docPath(folder + QStringLiteral("/prog.zel"));
    startEditing(program);
    (m_window.get()->*c.command)();
    expectStoppedNamingThePath(program, program);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, LineBreakInAFolder,
    ::testing::Values(
        LineBreakCase{"RunLineFeed", "a\ntouch PWNED\nb", &TTMainForm::runButtonClick},
        LineBreakCase{"RunCarriageReturn", "a\rtouch PWNED\rb", &TTMainForm::runButtonClick},
        LineBreakCase{"RunCrLf", "a\r\ntouch PWNED\r\nb", &TTMainForm::runButtonClick},
        LineBreakCase{"CrossRefLineFeed", "a\ntouch PWNED\nb", &TTMainForm::XrefSpellButtonClick},
        LineBreakCase{"CrossRefCarriageReturn", "a\rtouch PWNED\rb",
                      &TTMainForm::XrefSpellButtonClick},
        LineBreakCase{"CrossRefCrLf", "a\r\ntouch PWNED\r\nb", &TTMainForm::XrefSpellButtonClick},
        LineBreakCase{"ZelPpLineFeed", "a\ntouch PWNED\nb", &TTMainForm::newUnitppClick},
        LineBreakCase{"ZelPpCrLf", "a\r\ntouch PWNED\r\nb", &TTMainForm::newUnitppClick}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(LineBreakInAFolder, OfTheIdeStopsZelPpBeforeAnythingIsWritten) {
    const QString ideFolder = idePath(QStringLiteral("i\ntouch PWNED\nde"));
    ASSERT_TRUE(QDir().mkpath(ideFolder));
    m_desktop.current = ideFolder;
    const QString program = docPath(QStringLiteral("prog.zel"));
    startEditing(program);
    m_window->newUnitppClick();
    expectStoppedNamingThePath(program, QDir(ideFolder).filePath(QStringLiteral("zelpp.zel")));
    EXPECT_FALSE(QFile::exists(QDir(ideFolder).filePath(QStringLiteral("dorun-zelpp.bat"))));
}
#endif

}  // namespace
