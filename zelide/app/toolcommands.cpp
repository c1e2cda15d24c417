// SPDX-License-Identifier: GPL-3.0-or-later
// The window's commands that launch programs: each writes a batch file
// afresh, sets the working directory where the command wants it and hands
// the file to the desktop, which runs it in a console window; the IDE does
// not wait. Every failure stops the command with its reason, and then nothing
// is launched.
#include <QListWidget>

#include "app/mainwindow.h"
#include "core/pathnames.h"
#include "core/replacedfile.h"
#include "platform/desktop.h"
#include "ui_mainwindow.h"

namespace {

const QString HELPFILE = QStringLiteral("zeledhelp.txt");
const QString FRAGMENTSFILE = QStringLiteral("zeledfragments.txt");
const QString CROSSREFLISTING = QStringLiteral("crossref-result.txt");

}  // namespace

void TTMainForm::runButtonClick() {
    if (fileNameWithPath.isEmpty()) {
        showMessage(QStringLiteral("No Zel program !  (not saved?)"));
    } else if (zelCompiler.isEmpty()) {
        showMessage(QStringLiteral("No Zel system available - please see:  Tools | Configure."));
    } else {
        interpretApplic();
    }
}

void TTMainForm::interpretApplic() {
    ui->errorListBox->clear();
    const QString folder = folderOfPath(fileNameWithPath);
    const BatchText batch =
        runBatch(zelCompiler, fileNameWithPath, commandLineArgs, commandInterpreterEncoder());
    const QString batchFile = joinPath(folder, QString::fromLatin1(RUNBATCHFILE));
    if (batchCanBeWritten(batch) && DoSaveFile() && writeBatchFile(batchFile, batch) &&
        changeDirectory(folder)) {
        openWithDesktop(batchFile);
    }
}

void TTMainForm::consoleButtonClick() {
    const BatchText batch = consoleBatch(zelCompiler, commandInterpreterEncoder());
    if (!batchCanBeWritten(batch)) {
        return;
    }
    // Without a name the document has no folder: the batch file goes where
    // the IDE is now.
    if (!fileNameWithPath.isEmpty() && !changeDirectory(folderOfPath(fileNameWithPath))) {
        return;
    }
    const QString batchFile =
        joinPath(m_desktop.currentDirectory(), QString::fromLatin1(CONSOLEBATCHFILE));
    if (writeBatchFile(batchFile, batch)) {
        openWithDesktop(batchFile);
    }
}

void TTMainForm::XrefSpellButtonClick() {
    if (fileNameWithPath.isEmpty()) {
        return;
    }
    const QString userFileFolder = folderOfPath(fileNameWithPath);
    const BatchText batch = crossRefBatch(fileNameWithPath, commandInterpreterEncoder());
    const QString batchFile = joinPath(IDEDirectory, QString::fromLatin1(CROSSREFBATCHFILE));
    if (!batchCanBeWritten(batch) || !DoSaveFile() || !changeDirectory(IDEDirectory) ||
        !writeBatchFile(batchFile, batch)) {
        return;
    }
    openWithDesktop(batchFile);
    showMessage(QStringLiteral("Cross-ref placed in the file: ") +
                joinPath(userFileFolder, CROSSREFLISTING));
}

void TTMainForm::helpMenuItemClick() {
    if (zelCompiler.isEmpty()) {
        showMessage(
            QStringLiteral("Not configured yet - look at zeledhelp.txt  with a text editor."));
        return;
    }
    openWithDesktop(joinPath(IDEDirectory, HELPFILE));
}

void TTMainForm::FragmentsButtonClick() {
    if (changeDirectory(IDEDirectory)) {
        openWithDesktop(joinPath(IDEDirectory, FRAGMENTSFILE));
    }
}

// What the desktop lacks to show the file is said, naming what to install,
// rather than nothing happening.
void TTMainForm::openWithDesktop(const QString& file) {
    if (const QString lack = m_desktop.openDocument(file); !lack.isEmpty()) {
        m_dialogs.showMessage(MessageKind::Warning, APPNAME, lack);
    }
}

// A path that cannot stand in a batch line stops its command before anything
// is saved or written.
bool TTMainForm::batchCanBeWritten(const BatchText& batch) {
    if (batch.problem.isEmpty()) {
        return true;
    }
    m_dialogs.showMessage(MessageKind::Error, APPNAME, batch.problem);
    return false;
}

bool TTMainForm::writeBatchFile(const QString& path, const BatchText& batch) {
    const QString reason = replaceFile(path, batch.bytes);
    if (!reason.isEmpty()) {
        showFailure(QStringLiteral("Cannot write"), path, reason);
        return false;
    }
    return true;
}
