// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs Windows programs for real, under Wine or Windows: in a folder of their
// own below the system's temporary folder, with standard input from NUL, and
// with every process they start waited for, so that nothing is left running
// and what those processes recorded is complete when a run returns.
//
// Programs that the tests stand in for (record_run.cpp) append what they
// received to the file that ZELTEST_RECORD names; in the tests' Wine prefix
// the shell's "open" of a text file starts one of them.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace wintest {

namespace fs = std::filesystem;

// Paths from and to the UTF-8 the programs take and write.
fs::path pathFromUtf8(std::string_view utf8);
std::string utf8Of(const fs::path& path);

struct RunResult {
    unsigned long exitCode = ~0ul;
    bool timedOut = false;
    std::string standardOutput;
    std::string standardError;
};

// Runs `program` with `arguments` (UTF-8; one command line that splits back
// into exactly them) in `workingDirectory`, with ZELTEST_RECORD naming
// `recordFile`; its output goes to files in `outputFolder`. Waits for the
// program and everything it started, a minute at most, then ends them all.
RunResult runProgram(const fs::path& program, const std::vector<std::string>& arguments,
                     const fs::path& workingDirectory, const fs::path& recordFile,
                     const fs::path& outputFolder);

// One run of the stand-in program: where it was found, its working directory
// and its arguments.
struct RecordedRun {
    std::string exe;
    std::string cwd;
    std::vector<std::string> arguments;
};
std::vector<RecordedRun> readRecords(const fs::path& recordFile);

// The system's command interpreter.
fs::path commandInterpreter();

class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // A folder whose path holds a blank, so every run meets one.
    const fs::path& root() const { return m_root; }
    // Files below root(), or anywhere for an absolute path; folders are created.
    fs::path write(const fs::path& file, std::string_view bytes) const;
    std::string read(const fs::path& file) const;
    bool exists(const fs::path& file) const;
    std::vector<std::string> fileNames(const fs::path& folder = ".") const;

    // Runs in `workingDirectory`, below root() unless absolute.
    RunResult run(const fs::path& program, const std::vector<std::string>& arguments,
                  const fs::path& workingDirectory = ".") const;
    // What the stand-ins started by the runs recorded, in order.
    std::vector<RecordedRun> recordedRuns() const;
    // The full paths of the files handed to the shell's "open", in order.
    std::vector<std::string> openedFiles() const;

private:
    fs::path m_base;  // the sandbox's own files beside root()
    fs::path m_root;
};

}  // namespace wintest
