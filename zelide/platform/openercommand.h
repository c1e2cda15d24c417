// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the desktop has no shell "open" action of the Windows kind: the
// program that opens a file, and its arguments. A batch file the IDE wrote is
// run by the batch runner in a new terminal window; any other file goes to
// the desktop's opener.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct OpenerCommand {
    QString program;
    QStringList arguments;
};

struct OpenerSurroundings {
    // The full path of a program found on PATH; empty when there is none.
    std::function<QString(const QString& name)> findExecutable;
    QString batchRunner;  // the batch runner that ships beside the IDE
    bool hasDisplay = false;
};

struct OpenerPlan {
    std::optional<OpenerCommand> command;  // nothing: nothing can open the file
    // What the desktop lacks to show the file as it should, and what to
    // install; empty when it lacks nothing (or has no display to show it on).
    QString lack;
};

OpenerPlan openerPlanFor(const QString& file, const OpenerSurroundings& surroundings);
