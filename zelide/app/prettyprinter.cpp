// SPDX-License-Identifier: GPL-3.0-or-later
// Zel pp: the pretty-printer script "zelpp.zel" reformats the program. The
// window saves and backs up the program, launches the script, waits for its
// result file, reads its status file and then loads the result or says why
// not. The waits keep a progress window up, which can cancel them.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/mainwindow.h"
#include "core/pathnames.h"
#include "core/regularfile.h"
#include "editor/sourceeditor.h"
#include "platform/desktop.h"
#include "ui_mainwindow.h"

namespace {

// How long the script may take to leave its result file before the command
// gives up.
constexpr int resultWaitLimit = 120'000;
constexpr int resultPollEvery = 300;

QString inFolderOf(const QString& document, const char* name) {
    return joinPath(folderOfPath(document), QString::fromLatin1(name));
}

}  // namespace

void TTMainForm::newUnitppClick() {
    if (fileNameWithPath.isEmpty()) {
        return;
    }
    const BatchText batch = prettyPrinterBatch(zelCompiler, IDEDirectory, fileNameWithPath,
                                               commandInterpreterEncoder());
    if (!batchCanBeWritten(batch) || !prettyPrinterScriptIsThere() || !DoSaveFile()) {
        return;
    }
    const std::optional<QString> batchFile = prepareForPrettyPrinter(batch);
    if (!batchFile) {
        return;
    }
    PrettyPrinterStatus status;
    {
        // Only now, once the learner has closed the start box: a progress
        // window that came before it would be taken for it.
        const std::unique_ptr<ProgressSession> progress =
            m_dialogs.beginProgress(QStringLiteral("Zel pp"));
        openWithDesktop(*batchFile);
        if (!awaitPrettyPrinter(*progress, *batchFile) ||
            !readPrettyPrinterStatus(*progress, status)) {
            return;
        }
    }
    takePrettyPrinterResult(status);
}

// None ships: without it the interpreter fails at once in a console that
// closes, and the command would wait for nothing.
bool TTMainForm::prettyPrinterScriptIsThere() {
    const QString script = joinPath(IDEDirectory, QString::fromLatin1(PRETTYPRINTERSCRIPT));
    if (QFileInfo(script).isFile()) {
        return true;
    }
    m_dialogs.showMessage(
        MessageKind::Warning, APPNAME,
        QStringLiteral("Zel pp runs the pretty-printer script %1, which is not in the IDE's "
                       "folder:\r\n%2\r\n\r\nPut the script there to use Zel pp. Nothing was "
                       "started.")
            .arg(QString::fromLatin1(PRETTYPRINTERSCRIPT), IDEDirectory));
    return false;
}

// Backs the program up, writes the batch file, removes an earlier run's files
// and shows the start box; the batch file's path, or nothing when the
// command ends here.
std::optional<QString> TTMainForm::prepareForPrettyPrinter(const BatchText& batch) {
    const QString backup = inFolderOf(fileNameWithPath, PRETTYPRINTERBACKUPFILE);
    m_dialogs.pause(500);
    if (!m_desktop.copyFile(fileNameWithPath, backup)) {
        showMessage(QStringLiteral("copy is false when running pretty bat - zeled system error!"));
        return std::nullopt;
    }
    m_dialogs.pause(1000);
    const QString batchFile =
        joinPath(m_desktop.currentDirectory(), QString::fromLatin1(PRETTYPRINTERBATCHFILE));
    if (!writeBatchFile(batchFile, batch)) {
        return std::nullopt;
    }
    m_dialogs.pause(500);
    // An earlier run's files must never be taken for this one's.
    for (const char* name : {PRETTYPRINTERRESULTFILE, PRETTYPRINTERSTATUSFILE}) {
        QFile earlier(inFolderOf(fileNameWithPath, name));
        if (earlier.exists() && !earlier.remove()) {
            showFailure(QStringLiteral("Cannot remove"), earlier.fileName(), earlier.errorString());
            return std::nullopt;
        }
    }
    showMessage(QStringLiteral(
        "Zelpp starting. Click ok, then wait some time for \"Safe to continue\" popup"));
    return batchFile;
}

// Waits for the result file and lets the script finish its files.
bool TTMainForm::awaitPrettyPrinter(ProgressSession& progress, const QString& batchFile) {
    const QString result = inFolderOf(fileNameWithPath, PRETTYPRINTERRESULTFILE);
    if (!waited(progress, QStringLiteral("Starting the pretty-printer"), 600)) {
        return false;
    }
    const WaitEnd resultWait = progress.wait(
        QStringLiteral("Waiting for the pretty-printer's result ") + result, resultWaitLimit,
        [&result] { return QFileInfo::exists(result); }, resultPollEvery);
    if (resultWait == WaitEnd::Cancelled) {
        tellPrettyPrinterCancelled();
        return false;
    }
    if (resultWait == WaitEnd::Elapsed) {
        tellNoPrettyPrinterResult(batchFile);
        return false;
    }
    if (!waited(progress, QStringLiteral("The pretty-printer is finishing its files"), 9000)) {
        return false;
    }
    showMessage(QStringLiteral("zelpp finished.  Safe to continue"));
    return true;
}

// The batch file has no "pause": when the script fails, its console closes
// before anyone can read why. Run by hand, the console stays.
void TTMainForm::tellNoPrettyPrinterResult(const QString& batchFile) {
    const QString script = joinPath(IDEDirectory, QString::fromLatin1(PRETTYPRINTERSCRIPT));
#ifdef Q_OS_WIN
    const QString byHand = QStringLiteral("\"%1\"").arg(batchFile);
#else
    const QString byHand =
        QStringLiteral("\"%1\" \"%2\"")
            .arg(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zelbatch")),
                 batchFile);
#endif
    m_dialogs.showMessage(
        MessageKind::Warning, APPNAME,
        QStringLiteral("No result came from the pretty-printer within %1 seconds; nothing "
                       "was loaded.\r\n\r\nThe interpreter\r\n%2\r\nwas to run the script\r\n"
                       "%3\r\nthrough %4.\r\n\r\nIts console window closes as soon as the script "
                       "ends. To read what the interpreter said, run the batch file by hand in a "
                       "console:\r\n%5\r\n\r\nLook for %6 and %7 beside the program.")
            .arg(resultWaitLimit / 1000)
            .arg(zelCompiler, script, batchFile, byHand,
                 QString::fromLatin1(PRETTYPRINTERRESULTFILE),
                 QString::fromLatin1(PRETTYPRINTERSTATUSFILE)));
}

bool TTMainForm::readPrettyPrinterStatus(ProgressSession& progress, PrettyPrinterStatus& status) {
    const QString statusFile = inFolderOf(fileNameWithPath, PRETTYPRINTERSTATUSFILE);
    QByteArray bytes;
    if (const QString reason = readRegularFile(statusFile, statusFileSizeLimit, bytes);
        !reason.isEmpty()) {
        showFailure(QStringLiteral("Cannot read"), statusFile, reason);
        return false;
    }
    status = judgeStatus(bytes);
    return waited(progress, QStringLiteral("Read ") + statusFile, 500);
}

// The reformatted text replaces the editor's as one step that Undo takes
// back; the document keeps its name and counts as modified.
void TTMainForm::takePrettyPrinterResult(const PrettyPrinterStatus& status) {
    const QString statusFile = inFolderOf(fileNameWithPath, PRETTYPRINTERSTATUSFILE);
    if (status.errorCount > 0) {
        showMessage(QStringLiteral("Not reformatted: \r\n") +
                    statusLinesToShow(status, statusFile));
        return;
    }
    DecodedDocument result;
    if (!readDocument(inFolderOf(fileNameWithPath, PRETTYPRINTERRESULTFILE), result)) {
        return;
    }
    // The replacement marks the text modified, and an Undo back to the saved
    // text unmarks it, as after typing.
    ui->editWin->replaceWholeText(result.editorBytes);
    ui->editWin->setFocus();
    if (status.warnCount > 0) {
        showMessage(QStringLiteral("Non-fatal: \r\n") + statusLinesToShow(status, statusFile));
    }
}

// A fixed pause of the script's contract; false when the user cancelled it.
bool TTMainForm::waited(ProgressSession& progress, const QString& what, int milliseconds) {
    if (progress.wait(what, milliseconds) == WaitEnd::Cancelled) {
        tellPrettyPrinterCancelled();
        return false;
    }
    return true;
}

void TTMainForm::tellPrettyPrinterCancelled() {
    m_dialogs.showMessage(
        MessageKind::Information, APPNAME,
        QStringLiteral("Zel pp was cancelled; nothing was loaded.\r\nThe program's file and %1 "
                       "are as they were when it stopped.")
            .arg(QString::fromLatin1(PRETTYPRINTERBACKUPFILE)));
}
