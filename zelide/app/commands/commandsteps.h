// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The steps the window's commands share, through the two seams: messages
// titled with the program's name, the report of a failed file operation, the
// working directory, batch files written whole, and the desktop's "open"
// with what it lacks said. Each returns false when its command ends there.

#include <QString>

#include "core/tools/batchfiles.h"

class Desktop;
class UserDialogs;

inline const QString APPNAME = QStringLiteral("Zelmar");

class CommandSteps {
public:
    CommandSteps(UserDialogs& dialogs, Desktop& desktop);

    UserDialogs& dialogs() const { return m_dialogs; }
    Desktop& desktop() const { return m_desktop; }

    // A message with one OK button.
    void showMessage(const QString& text) const;
    // One report of a failed file operation: what failed, where, and the
    // system's reason.
    void showFailure(const QString& what, const QString& path, const QString& reason) const;
    bool changeDirectory(const QString& folder) const;
    // A path that cannot stand in a batch line stops its command before
    // anything is saved or written.
    bool batchCanBeWritten(const BatchText& batch) const;
    bool writeBatchFile(const QString& path, const BatchText& batch) const;
    void openWithDesktop(const QString& file) const;

private:
    UserDialogs& m_dialogs;
    Desktop& m_desktop;
};
