// SPDX-License-Identifier: GPL-3.0-or-later
// "zel.ini" at start-up, Choose Zelmar System and Show Chosen System.
#include <QDir>
#include <QFileInfo>

#include <map>

#include "windowfixture.h"

namespace {

using Kind = ShownDialog::Kind;

const QString chooseIntro = QStringLiteral(
    "When the following window appears, browse to the  zelmar.exe   file\r\n\r\n"
    "  and click \"open\".  \r\n\r\nDo you wish to continue?");

QString chosenMessage(const QString& path) {
    return QStringLiteral("This program will now make use of this Zelmar system: \r\n\r\n") + path +
           QStringLiteral(
               "\r\n\r\n   -  configuration completed.\r\nRe-run zelide for the change to take "
               "effect.\r\n\r\nImportant:   you MUST read the  help info before using the "
               "pretty printer.");
}

// ---- Loading at start-up ----

struct LoadCase {
    const char* name;
    std::optional<QByteArray> file;  // nothing: no "zel.ini"
    const char* zelCompiler;
    const char* initialUserDir;
};

void PrintTo(const LoadCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class LoadSettings : public WindowTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadSettings, TakesTheInterpreterAndTheDialogsFolderFromZelIni) {
    const LoadCase& c = GetParam();
    if (c.file) {
        writeFile(idePath(QStringLiteral("zel.ini")), *c.file);
    }
    start();
    EXPECT_TRUE(m_dialogs.shown.empty());
    EXPECT_EQ(m_window->state().zelCompiler, QString::fromUtf8(c.zelCompiler));
    EXPECT_EQ(m_window->state().initialUserDir, QString::fromUtf8(c.initialUserDir));

    // The Open dialog starts there; without it, in the home folder (no
    // document is open and nothing was chosen before).
    m_dialogs.fileAnswers = {std::nullopt};
    menuItem("openMenuItem")->trigger();
    EXPECT_EQ(m_dialogs.only().setup.initialDir,
              *c.initialUserDir ? QString::fromUtf8(c.initialUserDir) : QDir::homePath());
}

struct StartCase {
    const char* name;
    const char* zelIni;  // empty: none
    bool documentOpen;
    bool chosenBefore;     // a file chosen in Open, then New
    const char* startsIn;  // "work" from zel.ini, "docs" the documents' folder, "other", "home"
};

void PrintTo(const StartCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class DialogStart : public WindowTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(DialogStart, IsZelInisFolderElseTheDocumentsElseTheLastChosenElseHome) {
    const StartCase& c = GetParam();
    const QString work = docPath(QStringLiteral("work"));
    const QString other = docPath(QStringLiteral("other"));
    QDir().mkpath(other);
    if (*c.zelIni != '\0') {
        writeFile(idePath(QStringLiteral("zel.ini")), "/opt/zelmar\r\n" + work.toUtf8() + "\r\n");
    }
    writeFile(docPath(QStringLiteral("demo.zel")), "print 1\r\n");
    writeFile(QDir(other).filePath(QStringLiteral("b.zel")), "print 2\r\n");
    start();
    if (c.chosenBefore) {
        openDocument(docPath(QStringLiteral("other/b.zel")));
        m_dialogs.questionAnswers = {Answer::No};
        menuItem("newFileClick")->trigger();
    }
    if (c.documentOpen) {
        openDocument(docPath(QStringLiteral("demo.zel")));
    }
    m_dialogs.shown.clear();
    m_dialogs.questionAnswers = {Answer::No};
    m_dialogs.fileAnswers = {std::nullopt, std::nullopt};
    menuItem("openMenuItem")->trigger();
    menuItem("saveAsMenuItem")->trigger();
    const std::map<std::string, QString> folders{
        {"work", work},
        {"docs", QDir::toNativeSeparators(m_documents.path())},
        {"other", other},
        {"home", QDir::homePath()}};
    int fileDialogs = 0;
    for (const ShownDialog& shown : m_dialogs.shown) {
        if (shown.kind == Kind::OpenFile || shown.kind == Kind::SaveFile) {
            EXPECT_EQ(shown.setup.initialDir, folders.at(c.startsIn));
            ++fileDialogs;
        }
    }
    EXPECT_EQ(fileDialogs, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, DialogStart,
    ::testing::Values(StartCase{"ZelIniBeforeAll", "yes", true, true, "work"},
                      StartCase{"TheOpenDocumentsFolder", "", true, true, "docs"},
                      StartCase{"TheLastChosenFilesFolder", "", false, true, "other"},
                      StartCase{"TheHomeFolder", "", false, false, "home"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Files, LoadSettings,
    ::testing::Values(
        LoadCase{"Missing", std::nullopt, "", ""}, LoadCase{"Empty", QByteArray(), "", ""},
        LoadCase{"BlankFirstLine", QByteArray("   \t\r\n"), "", ""},
        LoadCase{"OneLine", QByteArray("/opt/zelmar/zelmar\r\n"), "/opt/zelmar/zelmar", ""},
        LoadCase{"Trimmed", QByteArray("\t  C:\\z\\zelmar.exe \t\r\n  D:\\work\t\r\n"),
                 "C:\\z\\zelmar.exe", "D:\\work"},
        LoadCase{"LineFeeds", QByteArray("/opt/zelmar\n/home/u\n"), "/opt/zelmar", "/home/u"},
        LoadCase{"CarriageReturns", QByteArray("/opt/zelmar\r/home/u\r"), "/opt/zelmar", "/home/u"},
        LoadCase{"CrLfAndMore", QByteArray("/opt/zelmar\r\n/home/u\r\nthird\r\n"), "/opt/zelmar",
                 "/home/u"}),
    [](const ::testing::TestParamInfo<LoadCase>& row) { return row.param.name; });

TEST_F(WindowTest, AnUnreadableZelIniIsReportedAtStart) {
    ASSERT_TRUE(QDir().mkpath(idePath(QStringLiteral("zel.ini"))));
    start();
    const ShownDialog report = m_dialogs.only();
    EXPECT_EQ(report.messageKind, MessageKind::Error);
    EXPECT_EQ(report.title, QStringLiteral("Zelmar"));
    EXPECT_TRUE(report.text.startsWith(
        QStringLiteral("Cannot read \"%1\":\r\n").arg(idePath(QStringLiteral("zel.ini")))));
    EXPECT_EQ(m_window->state().zelCompiler, QString());
}

TEST_F(WindowTest, AFolderThatCannotBeEnteredIsReportedAtStart) {
    m_desktop.directoryFailure = QStringLiteral("No such file or directory");
    writeFile(idePath(QStringLiteral("zel.ini")), "/opt/zelmar\r\n");
    start();
    EXPECT_EQ(m_dialogs.only().text,
              QStringLiteral("Cannot change to the folder \"%1\":\r\nNo such file or directory")
                  .arg(m_desktop.current));
    EXPECT_EQ(m_window->state().zelCompiler, QString());
}

// ---- Choose Zelmar System ----

class ChooseTest : public WindowTest {
protected:
    static constexpr char earlier[] = "/earlier/zelmar";

    void SetUp() override {
        writeFile(idePath(QStringLiteral("zel.ini")), QByteArray(earlier) + "\r\n/home/u/work\r\n");
        start();
        m_desktop.directoryChanges.clear();
    }

    QByteArray settingsFile() const { return readFile(idePath(QStringLiteral("zel.ini"))); }

    void expectNothingChanged() {
        EXPECT_EQ(m_window->state().zelCompiler, QString::fromLatin1(earlier));
        EXPECT_EQ(settingsFile(), QByteArray(earlier) + "\r\n/home/u/work\r\n");
        EXPECT_TRUE(m_desktop.directoryChanges.empty());
    }
};

TEST_F(ChooseTest, AsksFirstAndAnyAnswerButYesEndsTheCommand) {
    for (const Answer answer : {Answer::No, Answer::Cancel, Answer::Other}) {
        m_dialogs.shown.clear();
        m_dialogs.questionAnswers = {answer};
        menuItem("ChooseZelInterp")->trigger();
        const ShownDialog question = m_dialogs.only();
        EXPECT_EQ(question.kind, Kind::Question);
        EXPECT_EQ(question.title, QStringLiteral("Zelmar"));
        EXPECT_EQ(question.text, chooseIntro);
        EXPECT_EQ(question.buttons, QuestionButtons::YesNo);
        expectNothingChanged();
    }
}

TEST_F(ChooseTest, CancelInTheFileDialogChangesNothing) {
    m_dialogs.questionAnswers = {Answer::Yes};
    m_dialogs.fileAnswers = {std::nullopt};
    menuItem("ChooseZelInterp")->trigger();

    ASSERT_EQ(m_dialogs.shown.size(), 2u);
    const ShownDialog& dialog = m_dialogs.shown[1];
    EXPECT_EQ(dialog.kind, Kind::OpenFile);
    EXPECT_EQ(dialog.setup.title, QStringLiteral("Selecting Zelmar  interpreter .exe file"));
    EXPECT_EQ(dialog.setup.fileName, QString());
    EXPECT_EQ(dialog.setup.filter, QString());
    expectNothingChanged();
}

class RefusedChoice : public ChooseTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedChoice, AFileNameWithoutZelmarIsRefused) {
    m_dialogs.questionAnswers = {Answer::Yes};
    m_dialogs.fileAnswers = {QString::fromUtf8(GetParam())};
    menuItem("ChooseZelInterp")->trigger();

    EXPECT_EQ(m_dialogs.shown.back().text, QStringLiteral("Error - you did not choose zelmar   "));
    EXPECT_EQ(m_dialogs.shown.size(), 3u);
    expectNothingChanged();

    m_dialogs.shown.clear();
    menuItem("ShowChosenInterp")->trigger();
    EXPECT_EQ(m_dialogs.only().text,
              QStringLiteral("This program will use this Zelmar system:\r\n          "
                             "/earlier/zelmar\r\n "));
}

INSTANTIATE_TEST_SUITE_P(Paths, RefusedChoice,
                         ::testing::Values("C:/zelmar/interp.exe", "/opt/zelmar/interp",
                                           "/opt/tools/zelma.exe"));

class AcceptedChoice : public ChooseTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AcceptedChoice, TakesThePathAsChosenAndRewritesZelIniWithOneLine) {
    const QString path = QString::fromUtf8(GetParam());
    m_dialogs.questionAnswers = {Answer::Yes};
    m_dialogs.fileAnswers = {path};
    menuItem("ChooseZelInterp")->trigger();

    ASSERT_EQ(m_dialogs.shown.size(), 3u);
    const ShownDialog& message = m_dialogs.shown[2];
    EXPECT_EQ(message.kind, Kind::Message);
    EXPECT_EQ(message.title, QStringLiteral("Zelmar"));
    EXPECT_EQ(message.text, chosenMessage(path));
    EXPECT_EQ(m_window->state().zelCompiler, path);
    EXPECT_EQ(settingsFile(), path.toUtf8() + "\r\n");
    EXPECT_EQ(m_desktop.directoryChanges, std::vector<QString>{m_window->state().IDEDirectory});
    EXPECT_EQ(m_desktop.current, m_window->state().IDEDirectory);
    // The dialogs keep the folder they got at start-up.
    m_dialogs.fileAnswers = {std::nullopt};
    menuItem("openMenuItem")->trigger();
    EXPECT_EQ(m_dialogs.shown.back().setup.initialDir, QStringLiteral("/home/u/work"));

    m_dialogs.shown.clear();
    menuItem("ShowChosenInterp")->trigger();
    EXPECT_EQ(m_dialogs.only().text,
              QStringLiteral("This program will use this Zelmar system:\r\n          ") + path +
                  QStringLiteral("\r\n "));
}

INSTANTIATE_TEST_SUITE_P(Paths, AcceptedChoice,
                         ::testing::Values("C:/tools/MyZelmar2.EXE", "/opt/zelmar/zelmar.txt",
                                           "/a b/ZELMAR ", "/opt/Zelmär/zelmar-1.2"));

TEST_F(ChooseTest, AFailedWriteIsReportedAndTheChoiceStaysInEffect) {
    // A folder holds the settings file's place: it cannot be replaced, also by root.
    ASSERT_TRUE(QFile::remove(idePath(QStringLiteral("zel.ini"))));
    ASSERT_TRUE(QDir().mkpath(idePath(QStringLiteral("zel.ini"))));
    m_dialogs.questionAnswers = {Answer::Yes};
    m_dialogs.fileAnswers = {QStringLiteral("/opt/zelmar")};
    menuItem("ChooseZelInterp")->trigger();

    ASSERT_EQ(m_dialogs.shown.size(), 4u);
    const ShownDialog& report = m_dialogs.shown[3];
    EXPECT_EQ(report.messageKind, MessageKind::Error);
    EXPECT_TRUE(report.text.startsWith(
        QStringLiteral("Cannot write \"%1\":\r\n").arg(idePath(QStringLiteral("zel.ini")))));
    EXPECT_EQ(m_window->state().zelCompiler, QStringLiteral("/opt/zelmar"));
    EXPECT_TRUE(QFileInfo(idePath(QStringLiteral("zel.ini"))).isDir());
}

TEST_F(WindowTest, ShowChosenSystemWhenNoneIsChosen) {
    start();
    menuItem("ShowChosenInterp")->trigger();
    const ShownDialog message = m_dialogs.only();
    EXPECT_EQ(message.messageKind, MessageKind::Plain);
    EXPECT_EQ(message.title, QStringLiteral("Zelmar"));
    EXPECT_EQ(message.text,
              QStringLiteral("This program has not been informed about an Zelmar System."));
}

}  // namespace
