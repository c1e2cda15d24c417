// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One round of Zel pp: the pretty-printer script "zelpp.zel" of the IDE's
// folder reformats the saved program. The round backs the program up, writes
// the batch file, launches the script, waits for its result file with the
// script's contract of pauses and reads its status file, all through the
// window's seams; what becomes of the result is the window's.

#include <QString>
#include <optional>

#include "app/commands/commandsteps.h"
#include "core/tools/batchfiles.h"
#include "core/tools/prettyprinterstatus.h"

class ProgressSession;

class PrettyPrinterRound {
public:
    PrettyPrinterRound(const CommandSteps& steps, QString zelCompiler, QString IDEDirectory,
                       QString fileNameWithPath);

    // The batch file's lines, or why they cannot be written.
    const BatchText& batch() const { return m_batch; }
    // Says so when the script is not in the IDE's folder.
    bool scriptIsThere() const;
    // From the backup to the status file: the status of this run, or nothing
    // when the round ended early, which was said.
    std::optional<PrettyPrinterStatus> run() const;

    QString resultFile() const { return inProgramsFolder(PRETTYPRINTERRESULTFILE); }
    QString statusFile() const { return inProgramsFolder(PRETTYPRINTERSTATUSFILE); }

private:
    QString inProgramsFolder(const char* name) const;
    QString script() const;
    std::optional<QString> prepare() const;
    bool awaitResult(ProgressSession& progress, const QString& batchFile) const;
    std::optional<PrettyPrinterStatus> readStatus(ProgressSession& progress) const;
    bool waited(ProgressSession& progress, const QString& what, int milliseconds) const;
    void tellCancelled() const;
    void tellNoResult(const QString& batchFile) const;

    const CommandSteps& m_steps;
    QString m_zelCompiler;
    QString m_IDEDirectory;
    QString m_fileNameWithPath;
    BatchText m_batch;
};
