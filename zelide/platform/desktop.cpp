// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>
#include <utility>

#ifdef Q_OS_WIN
#include <QDesktopServices>
#include <QUrl>
#else
#include <QProcess>
#include <QStandardPaths>

#include "platform/openercommand.h"
#endif

QtDesktop::QtDesktop(QString batchRunner) : m_batchRunner(std::move(batchRunner)) {
    if (m_batchRunner.isEmpty()) {
        m_batchRunner =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zelbatch"));
    }
}

#ifdef Q_OS_WIN
// The shell is always there.
QString QtDesktop::openDocument(const QString& file) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    return {};
}
#else
namespace {

bool hasDisplay() {
#ifdef Q_OS_MACOS
    return true;
#else
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#endif
}

}  // namespace

QString QtDesktop::openDocument(const QString& file) {
    const OpenerSurroundings surroundings{
        [](const QString& name) { return QStandardPaths::findExecutable(name); }, m_batchRunner,
        hasDisplay()};
    const OpenerPlan plan = openerPlanFor(file, surroundings);
    if (!plan.command) {
        return plan.lack;
    }
    const OpenerCommand& command = *plan.command;
    // Detached, so the IDE never waits and leaves no child behind; without a
    // terminal a batch file's pause finds no input and does not hold it up.
    QProcess opener;
    opener.setProgram(command.program);
    opener.setArguments(command.arguments);
    opener.setStandardInputFile(QProcess::nullDevice());
    opener.setStandardOutputFile(QProcess::nullDevice());
    opener.setStandardErrorFile(QProcess::nullDevice());
    opener.startDetached();
    return plan.lack;
}
#endif

QString QtDesktop::currentDirectory() const {
    return QDir::toNativeSeparators(QDir::currentPath());
}

QString QtDesktop::setCurrentDirectory(const QString& folder) {
    // std::filesystem, unlike QDir::setCurrent, tells why it failed.
    std::error_code error;
    std::filesystem::current_path(std::filesystem::path(folder.toStdU16String()), error);
    return error ? QString::fromLocal8Bit(error.message()) : QString();
}

bool QtDesktop::copyFile(const QString& source, const QString& target) {
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        return false;
    }
    return QFile::copy(source, target);
}
