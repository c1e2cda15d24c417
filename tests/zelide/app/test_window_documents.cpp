// SPDX-License-Identifier: GPL-3.0-or-later
// New, Open, Save, Save As and the question before a document is given up.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QWindow>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "addressspacelimit.h"
#include "core/files/documentfile.h"
#include "core/files/regularfile.h"
#include "document_cases.h"
#include "windowfixture.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using Kind = ShownDialog::Kind;

const QByteArray starterProgram("print \"hello World\"\r\n");
const QByteArray savedText("print 1\n");

std::vector<Kind> kindsOf(const FakeUserDialogs& dialogs) {
    std::vector<Kind> kinds;
    for (const ShownDialog& dialog : dialogs.shown) {
        kinds.push_back(dialog.kind);
    }
    return kinds;
}

// ---- The question before a document is given up ----

enum class Document { Named, NamedUntitled, UnnamedEmpty, UnnamedStarter, UnnamedTyped };

struct CloseCase {
    const char* name;
    Document document;
    bool modified;  // for a named document
    std::vector<Answer> answers;
    std::vector<std::optional<QString>> saveAs;  // file names in the documents folder
    const char* question;                        // empty: no question
    bool mayClose;
    bool written;  // the text went to the document's (new) file
};

void PrintTo(const CloseCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class CloseQuestion : public WindowTest, public ::testing::WithParamInterface<CloseCase> {
protected:
    // Puts the row's document into the window.
    void prepare(const CloseCase& c) {
        start();
        switch (c.document) {
            case Document::Named:
            case Document::NamedUntitled: {
                const QString name = c.document == Document::Named ? QStringLiteral("demo.zel")
                                                                   : QStringLiteral("Untitled");
                writeFile(docPath(name), savedText);
                openDocument(docPath(name));
                if (c.modified) {
                    typeText(QStringLiteral("x"));
                } else {
                    m_window->editWin()->setDocumentModified(false);
                }
                break;
            }
            case Document::UnnamedEmpty:
                break;
            case Document::UnnamedStarter:
                m_window->newFileClickClick();
                break;
            case Document::UnnamedTyped:
                typeText(QStringLiteral("typed work"));
                break;
        }
        m_dialogs.shown.clear();
        m_dialogs.questionAnswers.assign(c.answers.begin(), c.answers.end());
        for (const std::optional<QString>& name : c.saveAs) {
            m_dialogs.fileAnswers.push_back(name ? std::optional<QString>(docPath(*name))
                                                 : std::nullopt);
        }
    }
};

TEST_P(CloseQuestion, AsksWhenWorkWouldBeLostAndActsOnTheAnswer) {
    const CloseCase& c = GetParam();
    prepare(c);
    const QString nameBefore = m_window->state().fileNameWithPath;
    const QByteArray textBefore = editorText();
    const bool modifiedBefore = m_window->editWin()->isDocumentModified();

    EXPECT_EQ(m_window->OKtoCloseCurrentDoc(), c.mayClose);

    if (*c.question == '\0') {
        EXPECT_TRUE(m_dialogs.shown.empty());
    } else {
        ASSERT_FALSE(m_dialogs.shown.empty());
        const ShownDialog& question = m_dialogs.shown.front();
        EXPECT_EQ(question.kind, Kind::Question);
        EXPECT_EQ(question.title, QStringLiteral("Zelmar"));
        EXPECT_EQ(question.text, QString::fromUtf8(c.question));
        EXPECT_EQ(question.buttons, QuestionButtons::YesNoCancel);
    }
    EXPECT_EQ(m_dialogs.shown.size(), (*c.question ? 1u : 0u) + c.saveAs.size());
    EXPECT_TRUE(m_dialogs.questionAnswers.empty());
    EXPECT_TRUE(m_dialogs.fileAnswers.empty());

    EXPECT_EQ(editorText(), textBefore);
    if (c.written) {
        EXPECT_EQ(readFile(m_window->state().fileNameWithPath), textBefore);
        EXPECT_FALSE(m_window->editWin()->isDocumentModified());
    } else {
        EXPECT_EQ(m_window->state().fileNameWithPath, nameBefore);
        EXPECT_EQ(m_window->editWin()->isDocumentModified(), modifiedBefore);
        if (!nameBefore.isEmpty()) {
            EXPECT_EQ(readFile(nameBefore), savedText);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Documents, CloseQuestion,
    ::testing::Values(
        CloseCase{"NamedUnmodified", Document::Named, false, {}, {}, "", true, false},
        CloseCase{"NamedYes",
                  Document::Named,
                  true,
                  {Answer::Yes},
                  {},
                  "Save changes to demo.zel?",
                  true,
                  true},
        CloseCase{"NamedNo",
                  Document::Named,
                  true,
                  {Answer::No},
                  {},
                  "Save changes to demo.zel?",
                  true,
                  false},
        CloseCase{"NamedCancel",
                  Document::Named,
                  true,
                  {Answer::Cancel},
                  {},
                  "Save changes to demo.zel?",
                  false,
                  false},
        CloseCase{"NamedOtherAnswer",
                  Document::Named,
                  true,
                  {Answer::Other},
                  {},
                  "Save changes to demo.zel?",
                  false,
                  false},
        CloseCase{"UntitledYesSavesAs",
                  Document::NamedUntitled,
                  true,
                  {Answer::Yes},
                  {QStringLiteral("kept.zel")},
                  "Save changes to Untitled?",
                  true,
                  true},
        CloseCase{"UntitledYesSaveAsCancelled",
                  Document::NamedUntitled,
                  true,
                  {Answer::Yes},
                  {std::nullopt},
                  "Save changes to Untitled?",
                  false,
                  false},
        CloseCase{"UnnamedEmpty", Document::UnnamedEmpty, false, {}, {}, "", true, false},
        CloseCase{
            "UnnamedStarterProgram", Document::UnnamedStarter, false, {}, {}, "", true, false},
        CloseCase{"UnnamedTypedYes",
                  Document::UnnamedTyped,
                  false,
                  {Answer::Yes},
                  {QStringLiteral("typed.zel")},
                  "Save changes to Untitled?",
                  true,
                  true},
        CloseCase{"UnnamedTypedYesSaveAsCancelled",
                  Document::UnnamedTyped,
                  false,
                  {Answer::Yes},
                  {std::nullopt},
                  "Save changes to Untitled?",
                  false,
                  false},
        CloseCase{"UnnamedTypedNo",
                  Document::UnnamedTyped,
                  false,
                  {Answer::No},
                  {},
                  "Save changes to Untitled?",
                  true,
                  false},
        CloseCase{"UnnamedTypedCancel",
                  Document::UnnamedTyped,
                  false,
                  {Answer::Cancel},
                  {},
                  "Save changes to Untitled?",
                  false,
                  false}),
    [](const ::testing::TestParamInfo<CloseCase>& row) { return row.param.name; });

// ---- Every way through the save that the question starts, for each command ----

enum class Command { Exit, CloseButton, New, Open };

enum class Target {
    Cancelled,     // the save dialog is cancelled
    NewFile,       // a name that no file has yet
    ExistingFile,  // a name an earlier file has: the overwrite question follows
    Unwritable,    // a name whose folder is a regular file
    OwnFile,       // the document's own file: no save dialog
};

enum class Work { UnnamedTyped, Latin1WithEuro };

struct SaveWay {
    const char* name;
    Work work;
    Target target;
    std::vector<Answer> laterAnswers;  // to the questions after "Save changes to ...?"
    bool letsGo;
};

void PrintTo(const SaveWay& way, std::ostream* out) {
    *out << way.name;
}

std::string commandName(Command command) {
    switch (command) {
        case Command::Exit:
            return "Exit";
        case Command::CloseButton:
            return "CloseButton";
        case Command::New:
            return "New";
        case Command::Open:
            break;
    }
    return "Open";
}

void PrintTo(Command command, std::ostream* out) {
    *out << commandName(command);
}

const QByteArray earlierText("earlier\n");
const QByteArray latin1Text("caf\xE9\n");

class GivingUpAfterYes : public WindowTest,
                         public ::testing::WithParamInterface<std::tuple<Command, SaveWay>> {
protected:
    Command command() const { return std::get<Command>(GetParam()); }
    const SaveWay& way() const { return std::get<SaveWay>(GetParam()); }

    void prepareWork() {
        start();
        m_window->show();
        if (way().work == Work::Latin1WithEuro) {
            writeFile(docPath(QStringLiteral("latin.zel")), latin1Text);
            openDocument(docPath(QStringLiteral("latin.zel")));
            typeCharacters(QStringLiteral("\u20AC"));
        } else {
            typeText(QStringLiteral("typed work"));
        }
        writeFile(docPath(QStringLiteral("earlier.zel")), earlierText);
        writeFile(docPath(QStringLiteral("plain")), "a file, not a folder");
        writeFile(docPath(QStringLiteral("other.zel")), "other\n");
    }

    std::optional<QString> chosenName() const {
        switch (way().target) {
            case Target::NewFile:
                return docPath(QStringLiteral("fresh.zel"));
            case Target::ExistingFile:
                return docPath(QStringLiteral("earlier.zel"));
            case Target::Unwritable:
                return docPath(QStringLiteral("plain/new.zel"));
            case Target::Cancelled:
            case Target::OwnFile:
                break;
        }
        return std::nullopt;
    }

    // Runs the command, answering Yes to "Save changes to ...?" and the
    // row's answers after it; the Open dialog that follows a let-go chooses
    // "other.zel".
    void runCommand() {
        m_dialogs.questionAnswers = {Answer::Yes};
        m_dialogs.questionAnswers.insert(m_dialogs.questionAnswers.end(),
                                         way().laterAnswers.begin(), way().laterAnswers.end());
        if (way().target != Target::OwnFile) {
            m_dialogs.fileAnswers.push_back(chosenName());
        }
        if (command() == Command::Open && way().letsGo) {
            m_dialogs.fileAnswers.push_back(docPath(QStringLiteral("other.zel")));
        }
        switch (command()) {
            case Command::Exit:
                menuItem("exitMenuItem")->trigger();
                break;
            case Command::CloseButton:
                m_window->windowHandle()->close();  // as the title bar's button does
                break;
            case Command::New:
                menuItem("newFileClick")->trigger();
                break;
            case Command::Open:
                menuItem("openMenuItem")->trigger();
                break;
        }
    }

    // What the command leaves once the document is given up.
    void expectCommandDone() {
        switch (command()) {
            case Command::Exit:
            case Command::CloseButton:
                EXPECT_FALSE(m_window->isVisible());
                break;
            case Command::New:
                EXPECT_EQ(editorText(), starterProgram);
                EXPECT_EQ(m_window->state().fileNameWithPath, QString());
                break;
            case Command::Open:
                EXPECT_EQ(editorText(), QByteArray("other\n"));
                EXPECT_EQ(m_window->state().fileNameWithPath, docPath(QStringLiteral("other.zel")));
                break;
        }
    }
};

TEST_P(GivingUpAfterYes, OnlyACompletedSaveLetsTheDocumentGo) {
    prepareWork();
    const QString nameBefore = m_window->state().fileNameWithPath;
    const QString titleBefore = m_window->windowTitle();
    const QByteArray textBefore = editorText();
    m_dialogs.shown.clear();

    runCommand();

    EXPECT_TRUE(m_dialogs.questionAnswers.empty());
    EXPECT_TRUE(m_dialogs.fileAnswers.empty());
    ASSERT_FALSE(m_dialogs.shown.empty());
    EXPECT_EQ(m_dialogs.shown.front().text, nameBefore.isEmpty()
                                                ? QStringLiteral("Save changes to Untitled?")
                                                : QStringLiteral("Save changes to latin.zel?"));
    const bool failedWrite = way().target == Target::Unwritable;
    EXPECT_EQ(m_dialogs.shown.back().kind == Kind::Message, failedWrite);
    EXPECT_EQ(readFile(docPath(QStringLiteral("earlier.zel"))),
              way().target == Target::ExistingFile && way().letsGo ? textBefore : earlierText);
    if (way().letsGo) {
        const QString saved =
            way().target == Target::OwnFile ? nameBefore : chosenName().value_or(QString());
        EXPECT_EQ(readFile(saved), textBefore);
        expectCommandDone();
        return;
    }
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(editorText(), textBefore);
    EXPECT_EQ(m_window->state().fileNameWithPath, nameBefore);
    EXPECT_EQ(m_window->windowTitle(), titleBefore);
    EXPECT_TRUE(m_window->editWin()->isDocumentModified());
    EXPECT_FALSE(QFileInfo::exists(docPath(QStringLiteral("fresh.zel"))));
    if (way().work == Work::Latin1WithEuro) {
        EXPECT_EQ(readFile(nameBefore), latin1Text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Documents, GivingUpAfterYes,
    ::testing::Combine(
        ::testing::Values(Command::Exit, Command::CloseButton, Command::New, Command::Open),
        ::testing::Values(
            SaveWay{"SaveAsCancelled", Work::UnnamedTyped, Target::Cancelled, {}, false},
            SaveWay{"OverwriteNo", Work::UnnamedTyped, Target::ExistingFile, {Answer::No}, false},
            SaveWay{"OverwriteCancel",
                    Work::UnnamedTyped,
                    Target::ExistingFile,
                    {Answer::Cancel},
                    false},
            SaveWay{"OverwriteClosedWithoutAButton",
                    Work::UnnamedTyped,
                    Target::ExistingFile,
                    {Answer::Other},
                    false},
            SaveWay{"WriteFails", Work::UnnamedTyped, Target::Unwritable, {}, false},
            SaveWay{"SavedToANewFile", Work::UnnamedTyped, Target::NewFile, {}, true},
            SaveWay{"OverwriteYes", Work::UnnamedTyped, Target::ExistingFile, {Answer::Yes}, true},
            SaveWay{"Latin1AsUtf8No", Work::Latin1WithEuro, Target::OwnFile, {Answer::No}, false},
            SaveWay{
                "Latin1AsUtf8Yes", Work::Latin1WithEuro, Target::OwnFile, {Answer::Yes}, true})),
    [](const ::testing::TestParamInfo<std::tuple<Command, SaveWay>>& row) {
        return commandName(std::get<Command>(row.param)) + std::get<SaveWay>(row.param).name;
    });

TEST_F(WindowTest, ExitAsksAndCancelKeepsTheWindowOpen) {
    start();
    writeFile(docPath(QStringLiteral("demo.zel")), savedText);
    openDocument(docPath(QStringLiteral("demo.zel")));
    showActive();

    m_dialogs.questionAnswers = {Answer::Cancel};
    menuItem("exitMenuItem")->trigger();
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(m_dialogs.shownTexts(),
              std::vector<QString>{QStringLiteral("Save changes to demo.zel?")});

    m_dialogs.questionAnswers = {Answer::No};
    menuItem("exitMenuItem")->trigger();
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(readFile(docPath(QStringLiteral("demo.zel"))), savedText);
}

TEST_F(WindowTest, AFailedSaveBeforeClosingKeepsTheWindowOpen) {
    start();
    const QString path = docPath(QStringLiteral("demo.zel"));
    writeFile(path, savedText);
    openDocument(path);
    showActive();
    // The file's place is taken by a folder: the write fails, also for root.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));

    m_dialogs.questionAnswers = {Answer::Yes};
    EXPECT_FALSE(m_window->close());
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(kindsOf(m_dialogs), (std::vector<Kind>{Kind::Question, Kind::Message}));
    EXPECT_TRUE(m_window->editWin()->isDocumentModified());
}

// ---- Save and Save As ----

TEST_F(WindowTest, SaveOfAnUnnamedDocumentAsksForANameAndCancelChangesNothing) {
    start();
    typeText(QStringLiteral("work"));
    m_dialogs.fileAnswers = {std::nullopt};
    menuItem("saveMenuItem")->trigger();

    const ShownDialog dialog = m_dialogs.only();
    EXPECT_EQ(dialog.kind, Kind::SaveFile);
    EXPECT_EQ(dialog.setup.filter, QStringLiteral("Zel files  (*.zel)"));
    EXPECT_EQ(dialog.setup.fileName, QString());
    EXPECT_EQ(m_window->state().fileNameWithPath, QString());
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Zelmar : []"));
    EXPECT_EQ(editorText(), QByteArray("work"));
    EXPECT_TRUE(m_window->editWin()->isDocumentModified());
    EXPECT_TRUE(QDir(m_documents.path()).isEmpty());
}

struct UntitledCase {
    const char* fileName;
    bool asksForName;
};

void PrintTo(const UntitledCase& testCase, std::ostream* out) {
    *out << testCase.fileName;
}

class SaveUntitled : public WindowTest, public ::testing::WithParamInterface<UntitledCase> {};

TEST_P(SaveUntitled, OnlyTheExactNameUntitledCountsAsNoName) {
    const UntitledCase& c = GetParam();
    start();
    const QString path = docPath(QString::fromUtf8(c.fileName));
    writeFile(path, savedText);
    openDocument(path);
    typeText(QStringLiteral("x"));
    if (c.asksForName) {
        m_dialogs.fileAnswers = {std::nullopt};
    }
    menuItem("saveMenuItem")->trigger();
    EXPECT_EQ(kindsOf(m_dialogs),
              c.asksForName ? std::vector<Kind>{Kind::SaveFile} : std::vector<Kind>{});
    EXPECT_EQ(readFile(path), c.asksForName ? savedText : savedText + "x");
    EXPECT_EQ(m_window->editWin()->isDocumentModified(), c.asksForName);
}

INSTANTIATE_TEST_SUITE_P(Names, SaveUntitled,
                         ::testing::Values(UntitledCase{"Untitled", true},
                                           UntitledCase{"untitled", false},
                                           UntitledCase{"UNTITLED", false},
                                           UntitledCase{"Untitled.zel", false}));

struct OverwriteCase {
    const char* name;
    Answer answer;
};

void PrintTo(const OverwriteCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class SaveAsOverwrite : public WindowTest, public ::testing::WithParamInterface<OverwriteCase> {};

TEST_P(SaveAsOverwrite, AsksBeforeReplacingAFileAndOnlyYesWrites) {
    const OverwriteCase& c = GetParam();
    start();
    const QString current = docPath(QStringLiteral("demo.zel"));
    const QString other = docPath(QStringLiteral("other.zel"));
    writeFile(current, savedText);
    writeFile(other, "other\n");
    openDocument(current);
    typeText(QStringLiteral("x"));

    m_dialogs.fileAnswers = {other};
    m_dialogs.questionAnswers = {c.answer};
    EXPECT_EQ(m_window->SaveFileAs(QString()), c.answer);

    EXPECT_EQ(kindsOf(m_dialogs), (std::vector<Kind>{Kind::SaveFile, Kind::Question}));
    const ShownDialog& question = m_dialogs.shown.back();
    EXPECT_EQ(question.text, QStringLiteral("other.zel already exists. OK to overwrite?"));
    EXPECT_EQ(question.buttons, QuestionButtons::YesNoCancel);
    const bool written = c.answer == Answer::Yes;
    EXPECT_EQ(readFile(other), written ? savedText + "x" : QByteArray("other\n"));
    EXPECT_EQ(readFile(current), savedText);
    EXPECT_EQ(m_window->state().fileNameWithPath, written ? other : current);
    EXPECT_EQ(m_window->windowTitle(), written ? QStringLiteral("Zelmar : [other.zel]")
                                               : QStringLiteral("Zelmar : [demo.zel]"));
    EXPECT_EQ(m_window->editWin()->isDocumentModified(), !written);
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveAsOverwrite,
                         ::testing::Values(OverwriteCase{"Yes", Answer::Yes},
                                           OverwriteCase{"No", Answer::No},
                                           OverwriteCase{"Cancel", Answer::Cancel},
                                           OverwriteCase{"Other", Answer::Other}),
                         [](const ::testing::TestParamInfo<OverwriteCase>& row) {
                             return row.param.name;
                         });

TEST_F(WindowTest, SaveAsOntoANewFileWritesWithoutAQuestionAndNamesTheDocument) {
    start();
    typeText(QStringLiteral("print 2"));
    const QString path = docPath(QStringLiteral("fresh.zel"));
    m_dialogs.fileAnswers = {path};
    menuItem("saveAsMenuItem")->trigger();

    EXPECT_EQ(kindsOf(m_dialogs), std::vector<Kind>{Kind::SaveFile});
    EXPECT_EQ(readFile(path), QByteArray("print 2"));
    EXPECT_EQ(m_window->state().fileNameWithPath, path);
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Zelmar : [fresh.zel]"));
    EXPECT_FALSE(m_window->editWin()->isDocumentModified());
}

TEST_F(WindowTest, SaveAsShowsTheNameItIsGiven) {
    start();
    m_dialogs.fileAnswers = {std::nullopt};
    EXPECT_EQ(m_window->SaveFileAs(QStringLiteral("shown.zel")), Answer::Cancel);
    EXPECT_EQ(m_dialogs.only().setup.fileName, QStringLiteral("shown.zel"));
}

TEST_F(WindowTest, AFailedSaveKeepsTheOldFileAndTheModifiedFlagAndShowsTheReason) {
    start();
    const QString path = docPath(QStringLiteral("demo.zel"));
    writeFile(path, savedText);
    openDocument(path);
    typeText(QStringLiteral("x"));
    // A folder now holds the file's place, with the old text inside it.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    writeFile(path + QStringLiteral("/old.zel"), savedText);

    menuItem("saveMenuItem")->trigger();

    QByteArray unused;
    const QString reason = writeDocumentFile(path, unused, newDocumentFormat());
    ASSERT_NE(reason, QString());
    const ShownDialog report = m_dialogs.only();
    EXPECT_EQ(report.kind, Kind::Message);
    EXPECT_EQ(report.messageKind, MessageKind::Error);
    EXPECT_EQ(report.title, QStringLiteral("Zelmar"));
    EXPECT_EQ(report.text, QStringLiteral("Cannot write \"%1\":\r\n%2").arg(path, reason));
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(readFile(path + QStringLiteral("/old.zel")), savedText);
    EXPECT_TRUE(m_window->editWin()->isDocumentModified());
    EXPECT_EQ(m_window->state().fileNameWithPath, path);
}

TEST_F(WindowTest, AFailedSaveAsKeepsTheOldNameAndFile) {
    start();
    const QString path = docPath(QStringLiteral("demo.zel"));
    writeFile(path, savedText);
    openDocument(path);
    typeText(QStringLiteral("x"));
    // The new name's folder is a regular file.
    const QString blocker = docPath(QStringLiteral("plain"));
    writeFile(blocker, "not a folder");
    const QString target = docPath(QStringLiteral("plain/new.zel"));

    m_dialogs.fileAnswers = {target};
    EXPECT_EQ(m_window->SaveFileAs(QString()), Answer::Cancel);

    EXPECT_EQ(kindsOf(m_dialogs), (std::vector<Kind>{Kind::SaveFile, Kind::Message}));
    EXPECT_EQ(m_dialogs.shown.back().messageKind, MessageKind::Error);
    EXPECT_TRUE(m_dialogs.shown.back().text.startsWith(
        QStringLiteral("Cannot write \"%1\":\r\n").arg(target)));
    EXPECT_EQ(m_window->state().fileNameWithPath, path);
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Zelmar : [demo.zel]"));
    EXPECT_TRUE(m_window->editWin()->isDocumentModified());
    EXPECT_EQ(readFile(path), savedText);
    EXPECT_EQ(readFile(blocker), QByteArray("not a folder"));
}

// ---- Open ----

TEST_F(WindowTest, OpenLoadsTheFileNamesTheDocumentAndMarksItModified) {
    start();
    showActive();
    m_window->errorListBox()->addItems({QStringLiteral("old message"), QStringLiteral("another")});
    setRunArguments(QStringLiteral("-v"));
    m_window->errorListBox()->setFocus();
    const QString path = docPath(QStringLiteral("demo.zel"));
    writeFile(path, savedText);

    m_dialogs.fileAnswers = {path};
    menuItem("openMenuItem")->trigger();

    const ShownDialog dialog = m_dialogs.only();
    EXPECT_EQ(dialog.kind, Kind::OpenFile);
    EXPECT_EQ(dialog.setup.filter, QStringLiteral("Zel files  (*.zel)"));
    EXPECT_EQ(editorText(), savedText);
    EXPECT_EQ(m_window->state().fileNameWithPath, path);
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Zelmar : [demo.zel]"));
    EXPECT_TRUE(m_window->editWin()->isDocumentModified());
    EXPECT_EQ(m_window->errorListBox()->count(), 0);
    EXPECT_TRUE(m_window->editWin()->hasFocus());
    EXPECT_EQ(m_window->state().commandLineArgs, QStringLiteral("-v"));
}

TEST_F(WindowTest, OpenThenExitAsksAlthoughNothingWasTyped) {
    start();
    writeFile(docPath(QStringLiteral("demo.zel")), savedText);
    openDocument(docPath(QStringLiteral("demo.zel")));
    m_dialogs.questionAnswers = {Answer::Cancel};
    EXPECT_FALSE(m_window->close());
    EXPECT_EQ(m_dialogs.shownTexts(),
              std::vector<QString>{QStringLiteral("Save changes to demo.zel?")});
}

TEST_F(WindowTest, OpenCancelledChangesNothing) {
    start();
    typeText(QStringLiteral("abc"));
    m_window->errorListBox()->addItem(QStringLiteral("kept"));
    m_dialogs.questionAnswers = {Answer::No};
    m_dialogs.fileAnswers = {std::nullopt};
    menuItem("openMenuItem")->trigger();
    EXPECT_EQ(editorText(), QByteArray("abc"));
    EXPECT_EQ(m_window->errorListBox()->count(), 1);
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Zelmar : []"));
}

enum class Unreadable { Missing, Folder, Fifo, Device };

struct UnreadableCase {
    const char* name;
    Unreadable kind;
};

void PrintTo(const UnreadableCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

#ifndef _WIN32
// Should anything wait for a writer on the FIFO, after a while this opens
// and closes its other end, so the waiting ends and the test fails instead
// of hanging.
class FifoWatchdog {
public:
    explicit FifoWatchdog(const QString& path)
        : m_path(QFile::encodeName(path)), m_thread([this] { watch(); }) {}
    ~FifoWatchdog() { stop(); }

    // Ends the watch; true when a reader had to be let go.
    bool stop() {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_finished.notify_all();
        if (m_thread.joinable()) {
            m_thread.join();
        }
        return m_letGo;
    }

private:
    void watch() {
        std::unique_lock lock(m_mutex);
        if (!m_finished.wait_for(lock, std::chrono::seconds(5), [this] { return m_done; })) {
            const int descriptor = ::open(m_path.constData(), O_RDWR | O_NONBLOCK);
            if (descriptor >= 0) {
                ::close(descriptor);
            }
            m_letGo = true;
        }
    }

    QByteArray m_path;
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
    bool m_letGo = false;
    std::thread m_thread;
};
#endif

class OpenUnreadable : public WindowTest, public ::testing::WithParamInterface<UnreadableCase> {
protected:
    // The path to open, made as the row says.
    QString makeUnreadable() {
        switch (GetParam().kind) {
            case Unreadable::Missing:
                return docPath(QStringLiteral("missing.zel"));
            case Unreadable::Folder:
                EXPECT_TRUE(QDir().mkpath(docPath(QStringLiteral("folder.zel"))));
                return docPath(QStringLiteral("folder.zel"));
            case Unreadable::Fifo:
#ifndef _WIN32
                EXPECT_EQ(::mkfifo(QFile::encodeName(docPath(QStringLiteral("pipe.zel"))), 0600),
                          0);
                return docPath(QStringLiteral("pipe.zel"));
#endif
            case Unreadable::Device:
                break;
        }
#ifdef _WIN32
        return QString();
#else
        return QStringLiteral("/dev/null");
#endif
    }
};

TEST_P(OpenUnreadable, ShowsTheReasonAndChangesNothing) {
    start();
    const QString current = docPath(QStringLiteral("demo.zel"));
    writeFile(current, savedText);
    openDocument(current);
    m_window->editWin()->setDocumentModified(false);
    m_window->errorListBox()->addItem(QStringLiteral("old message"));
    const QString path = makeUnreadable();
    if (path.isEmpty()) {
        GTEST_SKIP() << "no such file on this platform";
    }
#ifndef _WIN32
    FifoWatchdog watchdog(path);
#endif

    m_dialogs.fileAnswers = {path};
    menuItem("openMenuItem")->trigger();

    const bool missing = GetParam().kind == Unreadable::Missing;
    QByteArray unused;
    const QString reason = missing ? readRegularFile(path, SourceEditor::kTextLimit, unused)
                                   : QStringLiteral("Not a regular file");
#ifndef _WIN32
    EXPECT_FALSE(watchdog.stop()) << "Open waited for a writer";
#endif
    ASSERT_NE(reason, QString());
    ASSERT_EQ(kindsOf(m_dialogs), (std::vector<Kind>{Kind::OpenFile, Kind::Message}));
    const ShownDialog& report = m_dialogs.shown.back();
    EXPECT_EQ(report.messageKind, MessageKind::Error);
    EXPECT_EQ(report.title, QStringLiteral("Zelmar"));
    EXPECT_EQ(report.text, QStringLiteral("Cannot read \"%1\":\r\n%2").arg(path, reason));
    EXPECT_EQ(m_window->errorListBox()->count(), 1);
    EXPECT_EQ(editorText(), savedText);
    EXPECT_EQ(m_window->state().fileNameWithPath, current);
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Zelmar : [demo.zel]"));
    EXPECT_FALSE(m_window->editWin()->isDocumentModified());
}

INSTANTIATE_TEST_SUITE_P(Files, OpenUnreadable,
                         ::testing::Values(UnreadableCase{"Missing", Unreadable::Missing},
                                           UnreadableCase{"Folder", Unreadable::Folder},
                                           UnreadableCase{"Fifo", Unreadable::Fifo},
                                           UnreadableCase{"Device", Unreadable::Device}),
                         [](const ::testing::TestParamInfo<UnreadableCase>& row) {
                             return row.param.name;
                         });

// Beyond what the editor holds, with a limit of ten bytes in place of the
// engine's 2 GiB.
struct BeyondLimitCase {
    const char* name;
    QByteArray fileBytes;
    const char* reason;  // empty: opened
};

void PrintTo(const BeyondLimitCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class OpenBeyondTheLimit : public WindowTest,
                           public ::testing::WithParamInterface<BeyondLimitCase> {};

TEST_P(OpenBeyondTheLimit, IsRefusedWithTheReasonAndChangesNothing) {
    const BeyondLimitCase& c = GetParam();
    start();
    m_window->editWin()->setTextLimit(10);
    const QString current = docPath(QStringLiteral("demo.zel"));
    writeFile(current, savedText);
    openDocument(current);
    const QString large = docPath(QStringLiteral("large.zel"));
    writeFile(large, c.fileBytes);
    m_dialogs.questionAnswers = {Answer::No};
    m_dialogs.fileAnswers = {large};
    menuItem("openMenuItem")->trigger();
    if (*c.reason == '\0') {
        EXPECT_EQ(m_window->state().fileNameWithPath, large);
        EXPECT_EQ(editorText(), c.fileBytes);
        return;
    }
    EXPECT_EQ(m_dialogs.shown.back().text,
              QStringLiteral("Cannot read \"%1\":\r\n%2").arg(large, QString::fromUtf8(c.reason)));
    EXPECT_EQ(editorText(), savedText);
    EXPECT_EQ(m_window->state().fileNameWithPath, current);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenBeyondTheLimit,
    ::testing::Values(BeyondLimitCase{"AtTheLimit", "0123456789", ""},
                      BeyondLimitCase{"OneByteBeyond", "0123456789a",
                                      "The file is larger than 10 bytes, the largest of its kind "
                                      "that is read"},
                      // Each Latin-1 byte beyond ASCII is two bytes of UTF-8 in the editor.
                      BeyondLimitCase{"Latin1BeyondOnceDecoded", "caf\xE9 \xE9t\xE9",
                                      "The editor holds at most 10 bytes of text."}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Running out of memory ends neither the window nor the text it has.
TEST_F(WindowTest, AFileTheMemoryCannotHoldIsRefusedWithAMessageAndChangesNothing) {
    if (!AddressSpaceLimit::available) {
        GTEST_SKIP() << "no limit on the address space here";
    }
    start();
    const QString current = docPath(QStringLiteral("demo.zel"));
    writeFile(current, savedText);
    openDocument(current);
    m_window->editWin()->setDocumentModified(false);
    const QString large = docPath(QStringLiteral("large.zel"));
    writeFile(large, QByteArray(128 << 20, 'a'));
    m_dialogs.fileAnswers = {large};
    {
        const AddressSpaceLimit limit(std::size_t{32} << 20);
        menuItem("openMenuItem")->trigger();
    }
    EXPECT_EQ(m_dialogs.shown.back().text,
              QStringLiteral("Cannot read \"%1\":\r\nNot enough memory to read it").arg(large));
    EXPECT_EQ(editorText(), savedText);
    EXPECT_EQ(m_window->state().fileNameWithPath, current);
}

TEST_F(WindowTest, APasteBeyondTheLimitIsRefusedWithAMessage) {
    start();
    m_window->editWin()->setTextLimit(10);
    typeText(QStringLiteral("12345678"));
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    menuItem("pasteMenuItem")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(editorText(), QByteArray("12345678"));
    const ShownDialog message = m_dialogs.only();
    EXPECT_EQ(message.messageKind, MessageKind::Warning);
    EXPECT_EQ(message.text, QStringLiteral("The editor holds at most 10 bytes of text.\r\n"
                                           "What would have made it longer was not put in."));
}

class RoundTrip : public WindowTest, public ::testing::WithParamInterface<QByteArray> {};

TEST_P(RoundTrip, OpenAndSaveWithoutEditsWritesTheSameBytes) {
    start();
    const QString path = docPath(QStringLiteral("demo.zel"));
    writeFile(path, GetParam());
    openDocument(path);
    menuItem("saveMenuItem")->trigger();
    EXPECT_TRUE(m_dialogs.shown.empty());
    EXPECT_EQ(readFile(path), GetParam());
    EXPECT_FALSE(m_window->editWin()->isDocumentModified());
}

INSTANTIATE_TEST_SUITE_P(Bytes, RoundTrip,
                         ::testing::Values(QByteArray("a\r\nb\r\n"), QByteArray("a\nb"),
                                           QByteArray("a\rb\r"),
                                           QByteArray("\xEF\xBB\xBFprint \"\xC3\xA4\"\r\n"),
                                           QByteArray("Latin-1 \xE4\xF6\xFC\n"),
                                           QByteArray("utf-8 \xC3\xA4 and a stray \xFF\n"),
                                           QByteArray("nul\0inside\n", 11),
                                           QByteArray("nul\0and Latin-1 \xE9\n", 18), everyByte(),
                                           QByteArray("mixed\r\nends\nhere\r")));

// ---- Characters a file that is not UTF-8 cannot hold ----

struct ForeignFile {
    const char* name;
    QByteArray bytes;  // not UTF-8: each byte is one Latin-1 character
};

struct EnteredText {
    const char* name;
    QString text;
    bool fitsLatin1;
};

enum class Entry { Typed, Pasted };

using ForeignTextCase = std::tuple<ForeignFile, Entry, EnteredText>;

void PrintTo(const ForeignFile& file, std::ostream* out) {
    *out << file.name;
}

void PrintTo(const EnteredText& entered, std::ostream* out) {
    *out << entered.name;
}

void PrintTo(Entry entry, std::ostream* out) {
    *out << (entry == Entry::Typed ? "Typed" : "Pasted");
}

const QString utf8Question = QStringLiteral(
    "The text holds characters that the encoding of demo.zel (Latin-1) cannot hold. "
    "Save it as UTF-8?");

class ForeignText : public WindowTest, public ::testing::WithParamInterface<ForeignTextCase> {
protected:
    void enter(const QString& text) {
        if (std::get<Entry>(GetParam()) == Entry::Typed) {
            typeCharacters(text);
            return;
        }
        QApplication::clipboard()->setText(text);
        m_window->editWin()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        menuItem("pasteMenuItem")->trigger();
    }

    QString shownText() const { return QString::fromUtf8(editorText()); }
};

TEST_P(ForeignText, NeverTurnsIntoOtherCharactersAndAsksBeforeSavingAsUtf8) {
    const ForeignFile& file = std::get<ForeignFile>(GetParam());
    const EnteredText& entered = std::get<EnteredText>(GetParam());
    start();
    const QString path = docPath(QStringLiteral("demo.zel"));
    writeFile(path, file.bytes);
    openDocument(path);

    enter(entered.text);
    const QString expected = QString::fromLatin1(file.bytes) + entered.text;
    EXPECT_EQ(shownText(), expected);

    if (entered.fitsLatin1) {
        menuItem("saveMenuItem")->trigger();
        EXPECT_TRUE(m_dialogs.shown.empty());
        EXPECT_EQ(readFile(path), expected.toLatin1());
        EXPECT_FALSE(m_window->editWin()->isDocumentModified());
        return;
    }
    m_dialogs.questionAnswers = {Answer::No};
    EXPECT_EQ(m_window->SaveFile(), Answer::Cancel);
    const ShownDialog question = m_dialogs.only();
    EXPECT_EQ(question.kind, Kind::Question);
    EXPECT_EQ(question.title, QStringLiteral("Zelmar"));
    EXPECT_EQ(question.text, utf8Question);
    EXPECT_EQ(question.buttons, QuestionButtons::YesNo);
    EXPECT_EQ(readFile(path), file.bytes);
    EXPECT_TRUE(m_window->editWin()->isDocumentModified());
    EXPECT_EQ(shownText(), expected);

    m_dialogs.shown.clear();
    m_dialogs.questionAnswers = {Answer::Yes};
    EXPECT_EQ(m_window->SaveFile(), Answer::Yes);
    EXPECT_EQ(m_dialogs.shownTexts(), std::vector<QString>{utf8Question});
    EXPECT_EQ(readFile(path), expected.toUtf8());
    EXPECT_FALSE(m_window->editWin()->isDocumentModified());

    // The document is UTF-8 from now on: no more questions.
    m_dialogs.shown.clear();
    enter(QStringLiteral("\u00FC"));
    menuItem("saveMenuItem")->trigger();
    EXPECT_TRUE(m_dialogs.shown.empty());
    EXPECT_EQ(readFile(path), (expected + QStringLiteral("\u00FC")).toUtf8());
}

INSTANTIATE_TEST_SUITE_P(
    Characters, ForeignText,
    ::testing::Combine(
        ::testing::Values(ForeignFile{"Latin1", "caf\xE9\r\n"},
                          ForeignFile{"Utf8WithAStrayByte", "print \"h\xC3\xA9\" \xFF\n"},
                          ForeignFile{"NulBytes", QByteArray("a\0\xE9\0\n", 5)}),
        ::testing::Values(Entry::Typed, Entry::Pasted),
        ::testing::Values(EnteredText{"BasicPlane", QStringLiteral("\u00E9\u20AC\u65E5"), false},
                          EnteredText{"BeyondTheBasicPlane",
                                      QString::fromUcs4(U"\U0001D11E\U0001F600"), false},
                          EnteredText{"Latin1Only", QStringLiteral("\u00FC\u00DF\u00FF"), true})),
    [](const ::testing::TestParamInfo<ForeignTextCase>& row) {
        return std::string(std::get<ForeignFile>(row.param).name) +
               (std::get<Entry>(row.param) == Entry::Typed ? "Typed" : "Pasted") +
               std::get<EnteredText>(row.param).name;
    });

TEST_F(WindowTest, SaveAsAsksAboutTheEncodingWithTheNewFilesName) {
    start();
    const QString path = docPath(QStringLiteral("demo.zel"));
    const QString target = docPath(QStringLiteral("new.zel"));
    writeFile(path, "caf\xE9\n");
    openDocument(path);
    typeCharacters(QStringLiteral("\u20AC"));

    m_dialogs.fileAnswers = {target, target};
    m_dialogs.questionAnswers = {Answer::No, Answer::Yes};
    EXPECT_EQ(m_window->SaveFileAs(QString()), Answer::Cancel);
    EXPECT_EQ(m_dialogs.shown.back().text,
              QStringLiteral("The text holds characters that the encoding of new.zel (Latin-1) "
                             "cannot hold. Save it as UTF-8?"));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(m_window->state().fileNameWithPath, path);

    EXPECT_EQ(m_window->SaveFileAs(QString()), Answer::Yes);
    EXPECT_EQ(readFile(target), QByteArray("caf\xC3\xA9\n\xE2\x82\xAC"));
    EXPECT_EQ(readFile(path), QByteArray("caf\xE9\n"));
    EXPECT_EQ(m_window->state().fileNameWithPath, target);
}

// ---- New ----

TEST_F(WindowTest, NewPutsTheStarterProgramIntoAnUnnamedModifiedDocument) {
    start();
    showActive();
    const QString path = docPath(QStringLiteral("demo.zel"));
    writeFile(path, savedText);
    openDocument(path);
    m_window->editWin()->setDocumentModified(false);
    m_window->errorListBox()->addItem(QStringLiteral("kept"));
    setRunArguments(QStringLiteral("kept args"));
    m_window->errorListBox()->setFocus();

    menuItem("newFileClick")->trigger();

    EXPECT_TRUE(m_dialogs.shown.empty());
    EXPECT_EQ(editorText(), starterProgram);
    EXPECT_EQ(m_window->state().fileNameWithPath, QString());
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Zelmar : []"));
    EXPECT_TRUE(m_window->editWin()->isDocumentModified());
    EXPECT_TRUE(m_window->editWin()->hasFocus());
    EXPECT_EQ(m_window->errorListBox()->count(), 1);
    EXPECT_EQ(m_window->state().commandLineArgs, QStringLiteral("kept args"));
    EXPECT_EQ(readFile(path), savedText);

    // Save then asks for a name.
    m_dialogs.fileAnswers = {std::nullopt};
    menuItem("saveMenuItem")->trigger();
    EXPECT_EQ(kindsOf(m_dialogs), std::vector<Kind>{Kind::SaveFile});
}

TEST_F(WindowTest, NewProgramsKeepTheStarterProgramsLineEnds) {
    start();
    menuItem("newFileClick")->trigger();
    m_window->editWin()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    typeText(QStringLiteral("print 1\rprint 2"));
    const QByteArray expected("print \"hello World\"\r\nprint 1\r\nprint 2");
    EXPECT_EQ(editorText(), expected);

    const QString path = docPath(QStringLiteral("new.zel"));
    m_dialogs.fileAnswers = {path};
    menuItem("saveMenuItem")->trigger();
    EXPECT_EQ(readFile(path), expected);
}

TEST_F(WindowTest, NewAfterTypingIntoAnUnnamedDocumentAsksAndCancelKeepsTheWork) {
    start();
    typeText(QStringLiteral("work"));
    m_dialogs.questionAnswers = {Answer::Cancel};
    menuItem("newFileClick")->trigger();
    EXPECT_EQ(m_dialogs.shownTexts(),
              std::vector<QString>{QStringLiteral("Save changes to Untitled?")});
    EXPECT_EQ(editorText(), QByteArray("work"));
}

TEST_F(WindowTest, TypingDoesNotChangeTheTitle) {
    start();
    writeFile(docPath(QStringLiteral("demo.zel")), savedText);
    openDocument(docPath(QStringLiteral("demo.zel")));
    typeText(QStringLiteral("more"));
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Zelmar : [demo.zel]"));
}

}  // namespace
