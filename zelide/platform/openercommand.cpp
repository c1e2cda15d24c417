// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/openercommand.h"

#include <QFileInfo>

namespace {

// Debian's choice of terminal first, then the one every X desktop can have.
constexpr const char* terminals[] = {"x-terminal-emulator", "xterm"};

#ifdef Q_OS_MACOS
constexpr char desktopOpener[] = "open";
constexpr char openerPackage[] = "the open command of macOS";
#else
constexpr char desktopOpener[] = "xdg-open";
constexpr char openerPackage[] = "xdg-utils, which provides xdg-open";
#endif

QString firstTerminal(const OpenerSurroundings& surroundings) {
    for (const char* terminal : terminals) {
        QString found = surroundings.findExecutable(QString::fromLatin1(terminal));
        if (!found.isEmpty()) {
            return found;
        }
    }
    return {};
}

OpenerPlan batchPlan(const QString& batchFile, const OpenerSurroundings& surroundings) {
    if (!surroundings.hasDisplay) {
        return {OpenerCommand{surroundings.batchRunner, {batchFile}}, {}};
    }
    const QString terminal = firstTerminal(surroundings);
    if (terminal.isEmpty()) {
        return {OpenerCommand{surroundings.batchRunner, {batchFile}},
                QStringLiteral("No terminal program was found, so %1 runs without a window and "
                               "what it prints is not shown. Install xterm (or another terminal "
                               "that provides x-terminal-emulator).")
                    .arg(batchFile)};
    }
    return {OpenerCommand{terminal, {QStringLiteral("-e"), surroundings.batchRunner, batchFile}},
            {}};
}

}  // namespace

OpenerPlan openerPlanFor(const QString& file, const OpenerSurroundings& surroundings) {
    // An absolute path cannot be taken for an option, whatever its name.
    const QString absolute = QFileInfo(file).absoluteFilePath();
    if (file.endsWith(QStringLiteral(".bat"), Qt::CaseInsensitive)) {
        return batchPlan(absolute, surroundings);
    }
    if (!surroundings.hasDisplay) {
        return {};
    }
    const QString opener = surroundings.findExecutable(QString::fromLatin1(desktopOpener));
    if (opener.isEmpty()) {
        return {std::nullopt, QStringLiteral("Nothing on this desktop opens %1. Install %2.")
                                  .arg(absolute, QString::fromLatin1(openerPackage))};
    }
    return {OpenerCommand{opener, {absolute}}, {}};
}
