// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch_runner.h"

#include <cstdio>
#include <utility>

#include "batch_line.h"
#include "file_io.h"
#include "pause.h"
#include "platform.h"
#include "text_lines.h"

namespace zelbatch {
namespace {

void writeOut(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

std::string whyNotFound(std::string_view name) {
    if (name.empty()) {
        return "the program's name is empty";
    }
    if (name.find('/') != std::string_view::npos) {
        return "no such program file";
    }
    return "not found in the working directory, beside zelbatch or on PATH";
}

}  // namespace

BatchRunner::BatchRunner(SearchPlaces places) : m_places(std::move(places)) {}

void BatchRunner::runLine(std::string_view line) {
    ++m_lineNumber;
    const BatchLine parsed = parseBatchLine(line);
    if (parsed.kind == LineKind::Empty) {
        return;
    }
    echo(parsed.shown);
    switch (parsed.kind) {
        case LineKind::Pause:
            pauseForKey();
            break;
        case LineKind::Command:
            runProgram(parsed.words);
            break;
        case LineKind::NotUnderstood:
            report(notUnderstoodStatus, "line " + std::to_string(m_lineNumber) +
                                            " not understood, so not run: " + parsed.problem);
            break;
        case LineKind::Empty:
            break;
    }
}

void BatchRunner::echo(std::string_view shown) const {
    // Appended, not added: GCC 12 warns falsely (-Wrestrict) on a literal plus a temporary.
    std::string line = "\n";
    line += zel::displayName(m_places.workingDirectory);
    line += '>';
    line += shown;
    line += '\n';
    writeOut(stdout, line);
}

void BatchRunner::runProgram(const std::vector<std::string>& words) {
    const std::string& name = words.front();
    const Lookup lookup = findProgram(name, m_places, platform::probeProgramFile);
    const std::string cannotStart = "cannot start \"" + name + "\"";
    const std::string found = " (" + zel::displayName(lookup.file) + "): ";
    switch (lookup.outcome) {
        case LookupOutcome::NotFound:
            report(notFoundStatus, cannotStart + ": " + whyNotFound(name));
            return;
        case LookupOutcome::NotRunnable:
            report(cannotStartStatus, cannotStart + found + "no permission to run it");
            return;
        case LookupOutcome::Found:
            break;
    }
    const platform::ProgramRun run = platform::runAndWait(lookup.file, words);
    if (!run.started) {
        report(cannotStartStatus, cannotStart + found + run.failure);
        return;
    }
    m_exitStatus = run.exitStatus;
}

void BatchRunner::report(int status, const std::string& message) {
    std::fflush(stdout);
    writeOut(stderr, "zelbatch: " + message + "\n");
    m_exitStatus = status;
}

int runBatchText(std::string_view text, const SearchPlaces& places) {
    BatchRunner runner(places);
    zel::forEachLine(text, zel::CtrlZRule::Ordinary,
                     [&runner](std::string_view line) { runner.runLine(line); });
    return runner.exitStatus();
}

}  // namespace zelbatch
