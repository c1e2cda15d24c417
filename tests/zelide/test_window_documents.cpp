// SPDX-License-Identifier: GPL-3.0-or-later
// New, Open, Save, Save As and the question before a document is given up.
#include <QDir>
#include <QFileInfo>
#include <QListWidget>

#include "documentfile.h"
#include "windowfixture.h"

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
    std::vector<int> answers;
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
                    m_window->editWin->setDocumentModified(false);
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
    const QString nameBefore = m_window->fileNameWithPath;
    const QByteArray textBefore = editorText();
    const bool modifiedBefore = m_window->editWin->isDocumentModified();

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
        EXPECT_EQ(readFile(m_window->fileNameWithPath), textBefore);
        EXPECT_FALSE(m_window->editWin->isDocumentModified());
    } else {
        EXPECT_EQ(m_window->fileNameWithPath, nameBefore);
        EXPECT_EQ(m_window->editWin->isDocumentModified(), modifiedBefore);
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
                  {answerYes},
                  {},
                  "Save changes to demo.zel?",
                  true,
                  true},
        CloseCase{"NamedNo",
                  Document::Named,
                  true,
                  {answerNo},
                  {},
                  "Save changes to demo.zel?",
                  true,
                  false},
        CloseCase{"NamedCancel",
                  Document::Named,
                  true,
                  {answerCancel},
                  {},
                  "Save changes to demo.zel?",
                  false,
                  false},
        CloseCase{"NamedOtherAnswer",
                  Document::Named,
                  true,
                  {answerOther},
                  {},
                  "Save changes to demo.zel?",
                  true,
                  false},
        CloseCase{"UntitledYesSavesAs",
                  Document::NamedUntitled,
                  true,
                  {answerYes},
                  {QStringLiteral("kept.zel")},
                  "Save changes to Untitled?",
                  true,
                  true},
        CloseCase{"UntitledYesSaveAsCancelled",
                  Document::NamedUntitled,
                  true,
                  {answerYes},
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
                  {answerYes},
                  {QStringLiteral("typed.zel")},
                  "Save changes to Untitled?",
                  true,
                  true},
        CloseCase{"UnnamedTypedYesSaveAsCancelled",
                  Document::UnnamedTyped,
                  false,
                  {answerYes},
                  {std::nullopt},
                  "Save changes to Untitled?",
                  false,
                  false},
        CloseCase{"UnnamedTypedNo",
                  Document::UnnamedTyped,
                  false,
                  {answerNo},
                  {},
                  "Save changes to Untitled?",
                  true,
                  false},
        CloseCase{"UnnamedTypedCancel",
                  Document::UnnamedTyped,
                  false,
                  {answerCancel},
                  {},
                  "Save changes to Untitled?",
                  false,
                  false}),
    [](const ::testing::TestParamInfo<CloseCase>& row) { return row.param.name; });

TEST_F(WindowTest, ExitAsksAndCancelKeepsTheWindowOpen) {
    start();
    writeFile(docPath(QStringLiteral("demo.zel")), savedText);
    openDocument(docPath(QStringLiteral("demo.zel")));
    showActive();

    m_dialogs.questionAnswers = {answerCancel};
    m_window->exitMenuItem->trigger();
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(m_dialogs.shownTexts(),
              std::vector<QString>{QStringLiteral("Save changes to demo.zel?")});

    m_dialogs.questionAnswers = {answerNo};
    m_window->exitMenuItem->trigger();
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

    m_dialogs.questionAnswers = {answerYes};
    EXPECT_FALSE(m_window->close());
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(kindsOf(m_dialogs), (std::vector<Kind>{Kind::Question, Kind::Message}));
    EXPECT_TRUE(m_window->editWin->isDocumentModified());
}

// ---- Save and Save As ----

TEST_F(WindowTest, SaveOfAnUnnamedDocumentAsksForANameAndCancelChangesNothing) {
    start();
    typeText(QStringLiteral("work"));
    m_dialogs.fileAnswers = {std::nullopt};
    m_window->saveMenuItem->trigger();

    const ShownDialog dialog = m_dialogs.only();
    EXPECT_EQ(dialog.kind, Kind::SaveFile);
    EXPECT_EQ(dialog.setup.filter, QStringLiteral("Zel files  (*.zel)"));
    EXPECT_EQ(dialog.setup.fileName, QString());
    EXPECT_EQ(m_window->fileNameWithPath, QString());
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Zelmar : []"));
    EXPECT_EQ(editorText(), QByteArray("work"));
    EXPECT_TRUE(m_window->editWin->isDocumentModified());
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
    m_window->saveMenuItem->trigger();
    EXPECT_EQ(kindsOf(m_dialogs),
              c.asksForName ? std::vector<Kind>{Kind::SaveFile} : std::vector<Kind>{});
    EXPECT_EQ(readFile(path), c.asksForName ? savedText : savedText + "x");
    EXPECT_EQ(m_window->editWin->isDocumentModified(), c.asksForName);
}

INSTANTIATE_TEST_SUITE_P(Names, SaveUntitled,
                         ::testing::Values(UntitledCase{"Untitled", true},
                                           UntitledCase{"untitled", false},
                                           UntitledCase{"UNTITLED", false},
                                           UntitledCase{"Untitled.zel", false}));

struct OverwriteCase {
    const char* name;
    int answer;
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
    const bool written = c.answer == answerYes;
    EXPECT_EQ(readFile(other), written ? savedText + "x" : QByteArray("other\n"));
    EXPECT_EQ(readFile(current), savedText);
    EXPECT_EQ(m_window->fileNameWithPath, written ? other : current);
    EXPECT_EQ(m_window->windowTitle(), written ? QStringLiteral("Zelmar : [other.zel]")
                                               : QStringLiteral("Zelmar : [demo.zel]"));
    EXPECT_EQ(m_window->editWin->isDocumentModified(), !written);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SaveAsOverwrite,
    ::testing::Values(OverwriteCase{"Yes", answerYes}, OverwriteCase{"No", answerNo},
                      OverwriteCase{"Cancel", answerCancel}, OverwriteCase{"Other", answerOther}),
    [](const ::testing::TestParamInfo<OverwriteCase>& row) { return row.param.name; });

TEST_F(WindowTest, SaveAsOntoANewFileWritesWithoutAQuestionAndNamesTheDocument) {
    start();
    typeText(QStringLiteral("print 2"));
    const QString path = docPath(QStringLiteral("fresh.zel"));
    m_dialogs.fileAnswers = {path};
    m_window->saveAsMenuItem->trigger();

    EXPECT_EQ(kindsOf(m_dialogs), std::vector<Kind>{Kind::SaveFile});
    EXPECT_EQ(readFile(path), QByteArray("print 2"));
    EXPECT_EQ(m_window->fileNameWithPath, path);
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Zelmar : [fresh.zel]"));
    EXPECT_FALSE(m_window->editWin->isDocumentModified());
}

TEST_F(WindowTest, SaveAsShowsTheNameItIsGiven) {
    start();
    m_dialogs.fileAnswers = {std::nullopt};
    EXPECT_EQ(m_window->SaveFileAs(QStringLiteral("shown.zel")), answerCancel);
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

    m_window->saveMenuItem->trigger();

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
    EXPECT_TRUE(m_window->editWin->isDocumentModified());
    EXPECT_EQ(m_window->fileNameWithPath, path);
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
    EXPECT_EQ(m_window->SaveFileAs(QString()), answerCancel);

    EXPECT_EQ(kindsOf(m_dialogs), (std::vector<Kind>{Kind::SaveFile, Kind::Message}));
    EXPECT_EQ(m_dialogs.shown.back().messageKind, MessageKind::Error);
    EXPECT_TRUE(m_dialogs.shown.back().text.startsWith(
        QStringLiteral("Cannot write \"%1\":\r\n").arg(target)));
    EXPECT_EQ(m_window->fileNameWithPath, path);
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Zelmar : [demo.zel]"));
    EXPECT_TRUE(m_window->editWin->isDocumentModified());
    EXPECT_EQ(readFile(path), savedText);
    EXPECT_EQ(readFile(blocker), QByteArray("not a folder"));
}

// ---- Open ----

TEST_F(WindowTest, OpenLoadsTheFileNamesTheDocumentAndMarksItModified) {
    start();
    showActive();
    m_window->errorListBox->addItems({QStringLiteral("old message"), QStringLiteral("another")});
    m_window->commandLineArgs = QStringLiteral("-v");
    m_window->errorListBox->setFocus();
    const QString path = docPath(QStringLiteral("demo.zel"));
    writeFile(path, savedText);

    m_dialogs.fileAnswers = {path};
    m_window->openMenuItem->trigger();

    const ShownDialog dialog = m_dialogs.only();
    EXPECT_EQ(dialog.kind, Kind::OpenFile);
    EXPECT_EQ(dialog.setup.filter, QStringLiteral("Zel files  (*.zel)"));
    EXPECT_EQ(editorText(), savedText);
    EXPECT_EQ(m_window->fileNameWithPath, path);
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Zelmar : [demo.zel]"));
    EXPECT_TRUE(m_window->editWin->isDocumentModified());
    EXPECT_EQ(m_window->errorListBox->count(), 0);
    EXPECT_TRUE(m_window->editWin->hasFocus());
    EXPECT_EQ(m_window->commandLineArgs, QStringLiteral("-v"));
}

TEST_F(WindowTest, OpenThenExitAsksAlthoughNothingWasTyped) {
    start();
    writeFile(docPath(QStringLiteral("demo.zel")), savedText);
    openDocument(docPath(QStringLiteral("demo.zel")));
    m_dialogs.questionAnswers = {answerCancel};
    EXPECT_FALSE(m_window->close());
    EXPECT_EQ(m_dialogs.shownTexts(),
              std::vector<QString>{QStringLiteral("Save changes to demo.zel?")});
}

TEST_F(WindowTest, OpenCancelledChangesNothing) {
    start();
    typeText(QStringLiteral("abc"));
    m_window->errorListBox->addItem(QStringLiteral("kept"));
    m_dialogs.questionAnswers = {answerNo};
    m_dialogs.fileAnswers = {std::nullopt};
    m_window->openMenuItem->trigger();
    EXPECT_EQ(editorText(), QByteArray("abc"));
    EXPECT_EQ(m_window->errorListBox->count(), 1);
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Zelmar : []"));
}

class OpenUnreadable : public WindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OpenUnreadable, ShowsTheReasonAndKeepsTheDocument) {
    start();
    const QString current = docPath(QStringLiteral("demo.zel"));
    writeFile(current, savedText);
    openDocument(current);
    m_window->editWin->setDocumentModified(false);
    m_window->errorListBox->addItem(QStringLiteral("old message"));
    const QString path = docPath(QString::fromUtf8(GetParam()));
    ASSERT_TRUE(QDir().mkpath(docPath(QStringLiteral("folder.zel"))));

    m_dialogs.fileAnswers = {path};
    m_window->openMenuItem->trigger();

    QByteArray unused;
    const QString reason = readDocumentFile(path, unused);
    ASSERT_NE(reason, QString());
    ASSERT_EQ(kindsOf(m_dialogs), (std::vector<Kind>{Kind::OpenFile, Kind::Message}));
    const ShownDialog& report = m_dialogs.shown.back();
    EXPECT_EQ(report.messageKind, MessageKind::Error);
    EXPECT_EQ(report.title, QStringLiteral("Zelmar"));
    EXPECT_EQ(report.text, QStringLiteral("Cannot read \"%1\":\r\n%2").arg(path, reason));
    EXPECT_EQ(m_window->errorListBox->count(), 0);
    EXPECT_EQ(editorText(), savedText);
    EXPECT_EQ(m_window->fileNameWithPath, current);
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Zelmar : [demo.zel]"));
    EXPECT_FALSE(m_window->editWin->isDocumentModified());
}

INSTANTIATE_TEST_SUITE_P(Files, OpenUnreadable, ::testing::Values("missing.zel", "folder.zel"));

class RoundTrip : public WindowTest, public ::testing::WithParamInterface<QByteArray> {};

TEST_P(RoundTrip, OpenAndSaveWithoutEditsWritesTheSameBytes) {
    start();
    const QString path = docPath(QStringLiteral("demo.zel"));
    writeFile(path, GetParam());
    openDocument(path);
    m_window->saveMenuItem->trigger();
    EXPECT_TRUE(m_dialogs.shown.empty());
    EXPECT_EQ(readFile(path), GetParam());
    EXPECT_FALSE(m_window->editWin->isDocumentModified());
}

INSTANTIATE_TEST_SUITE_P(Bytes, RoundTrip,
                         ::testing::Values(QByteArray("a\r\nb\r\n"), QByteArray("a\nb"),
                                           QByteArray("a\rb\r"),
                                           QByteArray("\xEF\xBB\xBFprint \"\xC3\xA4\"\r\n"),
                                           QByteArray("Latin-1 \xE4\xF6\xFC\n"),
                                           QByteArray("nul\0inside\n", 11),
                                           QByteArray("mixed\r\nends\nhere\r")));

// ---- New ----

TEST_F(WindowTest, NewPutsTheStarterProgramIntoAnUnnamedModifiedDocument) {
    start();
    showActive();
    const QString path = docPath(QStringLiteral("demo.zel"));
    writeFile(path, savedText);
    openDocument(path);
    m_window->editWin->setDocumentModified(false);
    m_window->errorListBox->addItem(QStringLiteral("kept"));
    m_window->commandLineArgs = QStringLiteral("kept args");
    m_window->errorListBox->setFocus();

    m_window->newFileClick->trigger();

    EXPECT_TRUE(m_dialogs.shown.empty());
    EXPECT_EQ(editorText(), starterProgram);
    EXPECT_EQ(m_window->fileNameWithPath, QString());
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Zelmar : []"));
    EXPECT_TRUE(m_window->editWin->isDocumentModified());
    EXPECT_TRUE(m_window->editWin->hasFocus());
    EXPECT_EQ(m_window->errorListBox->count(), 1);
    EXPECT_EQ(m_window->commandLineArgs, QStringLiteral("kept args"));
    EXPECT_EQ(readFile(path), savedText);

    // Save then asks for a name.
    m_dialogs.fileAnswers = {std::nullopt};
    m_window->saveMenuItem->trigger();
    EXPECT_EQ(kindsOf(m_dialogs), std::vector<Kind>{Kind::SaveFile});
}

TEST_F(WindowTest, NewAfterTypingIntoAnUnnamedDocumentAsksAndCancelKeepsTheWork) {
    start();
    typeText(QStringLiteral("work"));
    m_dialogs.questionAnswers = {answerCancel};
    m_window->newFileClick->trigger();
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
