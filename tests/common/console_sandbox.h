// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs a console program for real in a temporary folder, with a stand-in for
// the desktop's opener first on PATH that records what it was asked to open.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "golden_cases.h"

namespace zeltest {

struct RunResult {
    int exitStatus = -1;  // -1 when a signal ended the program
    std::string standardOutput;
    std::string standardError;
};

struct ProgramRun {
    std::filesystem::path program;
    std::vector<std::string> arguments;
    std::filesystem::path workingDirectory = ".";  // relative to the sandbox's root
    // A command that starts the program, such as prlimit with its limits.
    std::vector<std::string> launcher = {};
};

class ConsoleSandbox {
public:
    ConsoleSandbox();
    ~ConsoleSandbox();
    ConsoleSandbox(const ConsoleSandbox&) = delete;
    ConsoleSandbox& operator=(const ConsoleSandbox&) = delete;

    const std::filesystem::path& root() const { return m_root; }
    // Writes `bytes` to a file below root(), creating folders; returns its path.
    std::filesystem::path write(const std::filesystem::path& relative, std::string_view bytes);
    std::string read(const std::filesystem::path& relative) const;
    bool exists(const std::filesystem::path& relative) const;

    // Runs `program` with `arguments` in `workingDirectory` (relative to root()).
    RunResult run(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                  const std::filesystem::path& workingDirectory = ".") const;
    RunResult run(const ProgramRun& programRun) const;
    // Starts every run at once and waits for all of them.
    std::vector<RunResult> runAtOnce(const std::vector<ProgramRun>& programRuns) const;

    // The names of the files and folders in `relative`, sorted, but for the
    // sandbox's own.
    std::vector<std::string> fileNames(const std::filesystem::path& relative = ".") const;

    // The files the program handed to the desktop, in order, as passed;
    // waits a while for the detached opener to leave its trace.
    std::vector<std::string> openedFiles() const;
    // True when, after a short grace time, nothing was handed to the desktop.
    bool nothingOpened() const;

private:
    struct Started;
    Started start(const ProgramRun& programRun, int number) const;
    RunResult finish(Started& started) const;
    std::vector<std::string> openedFilesAfter(int graceMilliseconds) const;

    std::filesystem::path m_root;
};

// A launcher under which the program's threads are refused as by a system at
// its limit, once `allowed` have started.
std::vector<std::string> refusingThreads(int allowed);
// A launcher under which closing a file written to fails with `error` (an
// errno value), the file being closed all the same, as a full disk can make
// it fail.
std::vector<std::string> failingClose(int error);

}  // namespace zeltest
