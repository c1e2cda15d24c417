// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commands/commandsteps.h"

#include "core/files/replacedfile.h"
#include "platform/desktop.h"
#include "platform/userdialogs.h"

// Turns the outcome of a folder change, a batch file write or a desktop open into a dialog: each
// reports by a text, empty on success, and a text that is not empty is shown to the user. The
// dialogs and desktop are held by reference, so both must outlive this object.
CommandSteps::CommandSteps(UserDialogs& dialogs, Desktop& desktop)
    : m_dialogs(dialogs), m_desktop(desktop) {}

void CommandSteps::showMessage(const QString& text) const {
    m_dialogs.showMessage(MessageKind::Plain, APPNAME, text);
}

void CommandSteps::showFailure(const QString& what, const QString& path,
                               const QString& reason) const {
    // One arg call fills all three places at once, so a path that itself holds "%3" is not filled
    // in again, as chained calls would do.
    m_dialogs.showMessage(MessageKind::Error, APPNAME,
                          QStringLiteral("%1 \"%2\":\r\n%3").arg(what, path, reason));
}

bool CommandSteps::changeDirectory(const QString& folder) const {
    const QString reason = m_desktop.setCurrentDirectory(folder);
    if (!reason.isEmpty()) {
        showFailure(QStringLiteral("Cannot change to the folder"), folder, reason);
        return false;
    }
    return true;
}

bool CommandSteps::batchCanBeWritten(const BatchText& batch) const {
    if (batch.problem.isEmpty()) {
        return true;
    }
    m_dialogs.showMessage(MessageKind::Error, APPNAME, batch.problem);
    return false;
}

// Does not look at batch.problem, so batchCanBeWritten has to be asked first.
bool CommandSteps::writeBatchFile(const QString& path, const BatchText& batch) const {
    const QString reason = replaceFile(path, batch.bytes);
    if (!reason.isEmpty()) {
        showFailure(QStringLiteral("Cannot write"), path, reason);
        return false;
    }
    return true;
}

// What the desktop lacks to show the file is said, naming what to install,
// rather than nothing happening.
void CommandSteps::openWithDesktop(const QString& file) const {
    // The caller gets no result, only the user a warning.
    if (const QString lack = m_desktop.openDocument(file); !lack.isEmpty()) {
        m_dialogs.showMessage(MessageKind::Warning, APPNAME, lack);
    }
}
