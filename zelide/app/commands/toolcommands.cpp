// SPDX-License-Identifier: GPL-3.0-or-later
// The window's commands that launch programs: each writes a batch file
// afresh, sets the working directory where the command wants it and hands
// the file to the desktop, which runs it in a console window; the IDE does
// not wait. Every failure stops the command with its reason, and then nothing
// is launched.
#include <QListWidget>

#include "app/mainwindow.h"
#include "core/files/pathnames.h"
#include "platform/desktop.h"
#include "ui_mainwindow.h"

namespace {

const QString HELPFILE = QStringLiteral("zeledhelp.txt");
const QString FRAGMENTSFILE = QStringLiteral("zeledfragments.txt");
const QString CROSSREFLISTING = QStringLiteral("crossref-result.txt");

}  // namespace

void TTMainForm::runButtonClick() {
    if (fileNameWithPath.isEmpty()) {
        m_steps.showMessage(QStringLiteral("No Zel program !  (not saved?)"));
    } else if (zelCompiler.isEmpty()) {
        m_steps.showMessage(
            QStringLiteral("No Zel system available - please see:  Tools | Configure."));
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
    if (m_steps.batchCanBeWritten(batch) && DoSaveFile() &&
        m_steps.writeBatchFile(batchFile, batch) && m_steps.changeDirectory(folder)) {
        m_steps.openWithDesktop(batchFile);
    }
}

void TTMainForm::consoleButtonClick() {
    const BatchText batch = consoleBatch(zelCompiler, commandInterpreterEncoder());
    if (!m_steps.batchCanBeWritten(batch)) {
        return;
    }
    // Without a name the document has no folder: the batch file goes where
    // the IDE is now.
    if (!fileNameWithPath.isEmpty() && !m_steps.changeDirectory(folderOfPath(fileNameWithPath))) {
        return;
    }
    const QString batchFile =
        joinPath(m_desktop.currentDirectory(), QString::fromLatin1(CONSOLEBATCHFILE));
    if (m_steps.writeBatchFile(batchFile, batch)) {
        m_steps.openWithDesktop(batchFile);
    }
}

void TTMainForm::XrefSpellButtonClick() {
    if (fileNameWithPath.isEmpty()) {
        return;
    }
    const QString userFileFolder = folderOfPath(fileNameWithPath);
    const BatchText batch = crossRefBatch(fileNameWithPath, commandInterpreterEncoder());
    const QString batchFile = joinPath(IDEDirectory, QString::fromLatin1(CROSSREFBATCHFILE));
    if (!m_steps.batchCanBeWritten(batch) || !DoSaveFile() ||
        !m_steps.changeDirectory(IDEDirectory) || !m_steps.writeBatchFile(batchFile, batch)) {
        return;
    }
    m_steps.openWithDesktop(batchFile);
    m_steps.showMessage(QStringLiteral("Cross-ref placed in the file: ") +
                        joinPath(userFileFolder, CROSSREFLISTING));
}

void TTMainForm::helpMenuItemClick() {
    if (zelCompiler.isEmpty()) {
        m_steps.showMessage(
            QStringLiteral("Not configured yet - look at zeledhelp.txt  with a text editor."));
        return;
    }
    m_steps.openWithDesktop(joinPath(IDEDirectory, HELPFILE));
}

void TTMainForm::FragmentsButtonClick() {
    if (m_steps.changeDirectory(IDEDirectory)) {
        m_steps.openWithDesktop(joinPath(IDEDirectory, FRAGMENTSFILE));
    }
}
