// SPDX-License-Identifier: GPL-3.0-or-later
// The interpreter setting: "zel.ini" read at start-up, Choose Zelmar System
// and Show Chosen System.
#include <QFileInfo>

#include "app/mainwindow.h"
#include "core/files/pathnames.h"
#include "core/files/regularfile.h"
#include "core/tools/settingsfile.h"
#include "ui_mainwindow.h"

namespace {

// Keeps the path of the chosen interpreter, which the run, console and pretty-printer commands
// take from the window. Start-up fills it from the settings file, the chooser replaces it and
// writes it back, and the show command only reads it. Loading and saving both work in the IDE's
// folder, so that folder must be set before either runs.
const QString CHOOSEINTRO = QStringLiteral(
    "When the following window appears, browse to the  zelmar.exe   file\r\n\r\n"
    "  and click \"open\".  \r\n\r\nDo you wish to continue?");

// Looks at the file name alone and ignores case: "ZELMAR.EXE" passes, while "other.exe" in a
// folder named "zelmar" does not.
bool isZelmarName(const QString& path) {
    return fileNamePart(path).toLower().contains(QStringLiteral("zelmar"));
}

QString chosenSystemText(const QString& path) {
    return QStringLiteral("This program will now make use of this Zelmar system: \r\n\r\n") + path +
           QStringLiteral(
               "\r\n\r\n   -  configuration completed.\r\n"
               "Re-run zelide for the change to take effect.\r\n\r\n"
               "Important:   you MUST read the  help info before using the pretty "
               "printer.");
}

QString currentSystemText(const QString& zelCompiler) {
    if (zelCompiler.isEmpty()) {
        return QStringLiteral("This program has not been informed about an Zelmar System.");
    }
    return QStringLiteral("This program will use this Zelmar system:\r\n          ") + zelCompiler +
           QStringLiteral("\r\n ");
}

}  // namespace

void TTMainForm::loadSettings() {
    if (!m_steps.changeDirectory(IDEDirectory)) {
        return;
    }
    const QString settingsPath = joinPath(IDEDirectory, QString::fromLatin1(SETTINGSFILENAME));
    // A missing file is no error: the path stays empty, as FormCreate left it, and Run then points
    // to the configuration menu.
    if (!QFileInfo::exists(settingsPath)) {
        return;
    }
    QByteArray bytes;
    const QString reason = readRegularFile(settingsPath, settingsFileSizeLimit, bytes);
    if (!reason.isEmpty()) {
        m_steps.showFailure(QStringLiteral("Cannot read"), settingsPath, reason);
        return;
    }
    const ZelSettings settings = parseSettings(bytes);
    // Assigned only after a successful read, so a failed one leaves the fields as they were.
    zelCompiler = settings.zelCompiler;
    initialUserDir = settings.initialUserDir;
    OpenDialog.initialDir = initialUserDir;
    SaveDialog.initialDir = initialUserDir;
}

void TTMainForm::ChooseZelInterpClick() {
    if (m_dialogs.askQuestion(APPNAME, CHOOSEINTRO, QuestionButtons::YesNo) != Answer::Yes) {
        return;
    }
    OpenDialogExe.fileName.clear();
    OpenDialogExe.title = QStringLiteral("Selecting Zelmar  interpreter .exe file");
    const std::optional<QString> chosen = m_dialogs.chooseFileToOpen(OpenDialogExe);
    if (!chosen) {
        return;
    }
    // Checked before anything is assigned, so a refused choice keeps the earlier interpreter.
    if (!isZelmarName(*chosen)) {
        m_steps.showMessage(QStringLiteral("Error - you did not choose zelmar   "));
        return;
    }
    zelCompiler = *chosen;
    m_steps.showMessage(chosenSystemText(zelCompiler));
    // If the write fails, the new path still serves this session.
    saveSettings();
}

void TTMainForm::saveSettings() {
    if (!m_steps.changeDirectory(IDEDirectory)) {
        return;
    }
    const QString settingsPath = joinPath(IDEDirectory, QString::fromLatin1(SETTINGSFILENAME));
    // An empty reason means the file was written.
    const QString reason = writeSettingsFile(settingsPath, zelCompiler);
    if (!reason.isEmpty()) {
        m_steps.showFailure(QStringLiteral("Cannot write"), settingsPath, reason);
    }
}

void TTMainForm::ShowChosenInterpClick() {
    m_steps.showMessage(currentSystemText(zelCompiler));
}
