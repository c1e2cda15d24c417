// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/openercommand.h"

#include <QFileInfo>

namespace {

// Debian's choice of terminal first, then the one every X desktop can have.
constexpr const char* terminals[] = {"x-terminal-emulator", "xterm"};

#ifdef Q_OS_MACOS
constexpr char desktopOpener[] = "open";
#else
constexpr char desktopOpener[] = "xdg-open";
#endif

QString firstTerminal(const OpenerSurroundings& surroundings) {
    for (const char* terminal : terminals) {
        const QString found = surroundings.findExecutable(QString::fromLatin1(terminal));
        if (!found.isEmpty()) {
            return found;
        }
    }
    return {};
}

OpenerCommand batchCommand(const QString& batchFile, const OpenerSurroundings& surroundings) {
    const QString terminal = surroundings.hasDisplay ? firstTerminal(surroundings) : QString();
    if (terminal.isEmpty()) {
        return {surroundings.batchRunner, {batchFile}};
    }
    return {terminal, {QStringLiteral("-e"), surroundings.batchRunner, batchFile}};
}

}  // namespace

std::optional<OpenerCommand> openerCommandFor(const QString& file,
                                              const OpenerSurroundings& surroundings) {
    // An absolute path cannot be taken for an option, whatever its name.
    const QString absolute = QFileInfo(file).absoluteFilePath();
    if (file.endsWith(QStringLiteral(".bat"), Qt::CaseInsensitive)) {
        return batchCommand(absolute, surroundings);
    }
    if (!surroundings.hasDisplay) {
        return std::nullopt;
    }
    const QString opener = surroundings.findExecutable(QString::fromLatin1(desktopOpener));
    if (opener.isEmpty()) {
        return std::nullopt;
    }
    return OpenerCommand{opener, {absolute}};
}
