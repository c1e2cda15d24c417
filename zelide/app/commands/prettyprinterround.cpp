// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commands/prettyprinterround.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

#include "core/files/pathnames.h"
#include "core/files/regularfile.h"
#include "platform/desktop.h"
#include "platform/userdialogs.h"

namespace {

// How long the script may take to leave its result file before the round
// gives up.
constexpr int resultWaitLimit = 120'000;
constexpr int resultPollEvery = 300;

}  // namespace

PrettyPrinterRound::PrettyPrinterRound(const CommandSteps& steps, QString zelCompiler,
                                       QString IDEDirectory, QString fileNameWithPath)
    : m_steps(steps),
      m_zelCompiler(std::move(zelCompiler)),
      m_IDEDirectory(std::move(IDEDirectory)),
      m_fileNameWithPath(std::move(fileNameWithPath)),
      m_batch(prettyPrinterBatch(m_zelCompiler, m_IDEDirectory, m_fileNameWithPath,
                                 commandInterpreterEncoder())) {}

QString PrettyPrinterRound::inProgramsFolder(const char* name) const {
    return joinPath(folderOfPath(m_fileNameWithPath), QString::fromLatin1(name));
}

QString PrettyPrinterRound::script() const {
    return joinPath(m_IDEDirectory, QString::fromLatin1(PRETTYPRINTERSCRIPT));
}

// None ships: without it the interpreter fails at once in a console that
// closes, and the round would wait for nothing.
bool PrettyPrinterRound::scriptIsThere() const {
    if (QFileInfo(script()).isFile()) {
        return true;
    }
    m_steps.dialogs().showMessage(
        MessageKind::Warning, APPNAME,
        QStringLiteral("Zel pp runs the pretty-printer script %1, which is not in the IDE's "
                       "folder:\r\n%2\r\n\r\nPut the script there to use Zel pp. Nothing was "
                       "started.")
            .arg(QString::fromLatin1(PRETTYPRINTERSCRIPT), m_IDEDirectory));
    return false;
}

std::optional<PrettyPrinterStatus> PrettyPrinterRound::run() const {
    const std::optional<QString> batchFile = prepare();
    if (!batchFile) {
        return std::nullopt;
    }
    // Only now, once the learner has closed the start box: a progress window
    // that came before it would be taken for it.
    const std::unique_ptr<ProgressSession> progress =
        m_steps.dialogs().beginProgress(QStringLiteral("Zel pp"));
    m_steps.openWithDesktop(*batchFile);
    if (!awaitResult(*progress, *batchFile)) {
        return std::nullopt;
    }
    return readStatus(*progress);
}

// Backs the program up, writes the batch file, removes an earlier run's files
// and shows the start box; the batch file's path, or nothing when the round
// ends here. The pauses have no window of their own.
std::optional<QString> PrettyPrinterRound::prepare() const {
    UserDialogs& dialogs = m_steps.dialogs();
    dialogs.pause(500);
    if (!m_steps.desktop().copyFile(m_fileNameWithPath,
                                    inProgramsFolder(PRETTYPRINTERBACKUPFILE))) {
        m_steps.showMessage(
            QStringLiteral("copy is false when running pretty bat - zeled system error!"));
        return std::nullopt;
    }
    dialogs.pause(1000);
    const QString batchFile =
        joinPath(m_steps.desktop().currentDirectory(), QString::fromLatin1(PRETTYPRINTERBATCHFILE));
    if (!m_steps.writeBatchFile(batchFile, m_batch)) {
        return std::nullopt;
    }
    dialogs.pause(500);
    // An earlier run's files must never be taken for this one's.
    for (const QString& earlierFile : {resultFile(), statusFile()}) {
        QFile earlier(earlierFile);
        if (earlier.exists() && !earlier.remove()) {
            m_steps.showFailure(QStringLiteral("Cannot remove"), earlierFile,
                                earlier.errorString());
            return std::nullopt;
        }
    }
    m_steps.showMessage(QStringLiteral(
        "Zelpp starting. Click ok, then wait some time for \"Safe to continue\" popup"));
    return batchFile;
}

// Waits for the result file and lets the script finish its files.
bool PrettyPrinterRound::awaitResult(ProgressSession& progress, const QString& batchFile) const {
    if (!waited(progress, QStringLiteral("Starting the pretty-printer"), 600)) {
        return false;
    }
    const QString result = resultFile();
    const WaitEnd resultWait = progress.wait(
        QStringLiteral("Waiting for the pretty-printer's result ") + result, resultWaitLimit,
        [&result] { return QFileInfo::exists(result); }, resultPollEvery);
    if (resultWait == WaitEnd::Cancelled) {
        tellCancelled();
        return false;
    }
    if (resultWait == WaitEnd::Elapsed) {
        tellNoResult(batchFile);
        return false;
    }
    if (!waited(progress, QStringLiteral("The pretty-printer is finishing its files"), 9000)) {
        return false;
    }
    m_steps.showMessage(QStringLiteral("zelpp finished.  Safe to continue"));
    return true;
}

std::optional<PrettyPrinterStatus> PrettyPrinterRound::readStatus(ProgressSession& progress) const {
    QByteArray bytes;
    if (const QString reason = readRegularFile(statusFile(), statusFileSizeLimit, bytes);
        !reason.isEmpty()) {
        m_steps.showFailure(QStringLiteral("Cannot read"), statusFile(), reason);
        return std::nullopt;
    }
    if (!waited(progress, QStringLiteral("Read ") + statusFile(), 500)) {
        return std::nullopt;
    }
    return judgeStatus(bytes);
}

// A fixed pause of the script's contract; false when the user cancelled it.
bool PrettyPrinterRound::waited(ProgressSession& progress, const QString& what,
                                int milliseconds) const {
    if (progress.wait(what, milliseconds) == WaitEnd::Cancelled) {
        tellCancelled();
        return false;
    }
    return true;
}

void PrettyPrinterRound::tellCancelled() const {
    m_steps.dialogs().showMessage(
        MessageKind::Information, APPNAME,
        QStringLiteral("Zel pp was cancelled; nothing was loaded.\r\nThe program's file and %1 "
                       "are as they were when it stopped.")
            .arg(QString::fromLatin1(PRETTYPRINTERBACKUPFILE)));
}

// The batch file has no "pause": when the script fails, its console closes
// before anyone can read why. Run by hand, the console stays.
void PrettyPrinterRound::tellNoResult(const QString& batchFile) const {
#ifdef Q_OS_WIN
    const QString byHand = QStringLiteral("\"%1\"").arg(batchFile);
#else
    const QString byHand =
        QStringLiteral("\"%1\" \"%2\"")
            .arg(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zelbatch")),
                 batchFile);
#endif
    m_steps.dialogs().showMessage(
        MessageKind::Warning, APPNAME,
        QStringLiteral("No result came from the pretty-printer within %1 seconds; nothing "
                       "was loaded.\r\n\r\nThe interpreter\r\n%2\r\nwas to run the script\r\n"
                       "%3\r\nthrough %4.\r\n\r\nIts console window closes as soon as the script "
                       "ends. To read what the interpreter said, run the batch file by hand in a "
                       "console:\r\n%5\r\n\r\nLook for %6 and %7 beside the program.")
            .arg(resultWaitLimit / 1000)
            .arg(m_zelCompiler, script(), batchFile, byHand,
                 QString::fromLatin1(PRETTYPRINTERRESULTFILE),
                 QString::fromLatin1(PRETTYPRINTERSTATUSFILE)));
}
