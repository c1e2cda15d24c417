// SPDX-License-Identifier: GPL-3.0-or-later
// Zel pp: the window saves the program, lets a round of the pretty-printer
// run (app/prettyprinterround.h), and then loads the result or says why not.
#include "app/commands/prettyprinterround.h"
#include "app/mainwindow.h"
#include "editor/sourceeditor.h"
#include "ui_mainwindow.h"

void TTMainForm::newUnitppClick() {
    if (fileNameWithPath.isEmpty()) {
        return;
    }
    const PrettyPrinterRound round(m_steps, zelCompiler, IDEDirectory, fileNameWithPath);
    if (!m_steps.batchCanBeWritten(round.batch()) || !round.scriptIsThere() || !DoSaveFile()) {
        return;
    }
    if (const std::optional<PrettyPrinterStatus> status = round.run()) {
        takePrettyPrinterResult(*status, round);
    }
}

// The reformatted text replaces the editor's as one step that Undo takes
// back; the document keeps its name, and the replacement marks the text
// modified (an Undo back to the saved text unmarks it, as after typing).
void TTMainForm::takePrettyPrinterResult(const PrettyPrinterStatus& status,
                                         const PrettyPrinterRound& round) {
    if (status.errorCount > 0) {
        m_steps.showMessage(QStringLiteral("Not reformatted: \r\n") +
                            statusLinesToShow(status, round.statusFile()));
        return;
    }
    DecodedDocument result;
    if (!readDocument(round.resultFile(), result)) {
        return;
    }
    ui->editWin->replaceWholeText(result.editorBytes);
    ui->editWin->setFocus();
    if (status.warnCount > 0) {
        m_steps.showMessage(QStringLiteral("Non-fatal: \r\n") +
                            statusLinesToShow(status, round.statusFile()));
    }
}
