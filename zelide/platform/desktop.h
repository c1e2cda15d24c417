// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window asks of the desktop and the process: opening a file with
// its default program, the working directory and file copies. Tests
// put a recording stand-in in its place.

#include <QString>

class Desktop {
public:
    virtual ~Desktop() = default;

    // Hands the file to the desktop's "open" action and returns at once; a
    // refusal is not reported. Returns what the desktop lacks to show the
    // file as it should, naming what to install; empty when it lacks nothing.
    virtual QString openDocument(const QString& file) = 0;
    // With native separators.
    virtual QString currentDirectory() const = 0;
    // Empty on success, otherwise the system's reason.
    virtual QString setCurrentDirectory(const QString& folder) = 0;
    // Replaces an existing target; true when the copy was made.
    virtual bool copyFile(const QString& source, const QString& target) = 0;
};

class QtDesktop final : public Desktop {
public:
    // Batch files are run by `batchRunner` where the desktop has no command
    // interpreter of its own; by default the one that ships beside the IDE.
    explicit QtDesktop(QString batchRunner = QString());

    QString openDocument(const QString& file) override;
    QString currentDirectory() const override;
    QString setCurrentDirectory(const QString& folder) override;
    bool copyFile(const QString& source, const QString& target) override;

private:
    QString m_batchRunner;
};
