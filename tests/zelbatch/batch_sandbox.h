// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs the built zelbatch for real on batch files in a temporary folder, with
// stand-in programs that record how they were started. Standard input is never
// a person: a file, /dev/null, or a pseudo-terminal the test drives.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console_sandbox.h"

namespace zelbatchtest {

namespace fs = std::filesystem;

struct Outcome {
    int exitStatus = -1;
    std::string standardOutput;
    std::string standardError;
};

struct BatchRun {
    std::string batch;                   // the batch file's bytes
    fs::path folder = "work";            // holds the batch file; zelbatch runs there
    std::optional<std::string> input{};  // standard input; none: /dev/null
    std::optional<fs::path> zelbatch{};  // a copy to run instead of the built one
    // zelbatch's arguments; none: the batch file's path
    std::optional<std::vector<std::string>> arguments{};
};

class BatchSandbox : public zeltest::ConsoleSandbox {
public:
    BatchSandbox();

    // The folder put first on PATH.
    static constexpr std::string_view pathFolder = "path";

    // A stand-in program at `relative` that appends to the record its tag
    // (no single quote in it), its working directory and its arguments, one
    // per line, runs `shellLine` (if any) and exits with `status`. It learns
    // where the record is from the environment zelbatch passes on.
    void writeStandIn(const fs::path& relative, std::string_view tag, int status = 0,
                      std::string_view shellLine = "");
    // A copy of the built zelbatch at `relative`.
    fs::path copyZelbatch(const fs::path& relative) const;
    // All the stand-ins recorded, in order; empty when none ran.
    std::string record() const;

    Outcome run(const BatchRun& batchRun);
    // Starts zelbatch on `batchRun` without waiting; `connect` runs in the
    // child before zelbatch starts, to give it its standard streams.
    pid_t start(const BatchRun& batchRun, const std::function<void()>& connect);

private:
    std::vector<std::string> m_environment;
};

// What a stand-in records for one start.
std::string recorded(std::string_view tag, const fs::path& directory,
                     const std::vector<std::string>& arguments);

// Waits for a started zelbatch: its exit status, 128 + the signal that ended
// it, or -1 when it had to be killed because it did not end in time.
int waitForExit(pid_t child, std::chrono::milliseconds patience = std::chrono::seconds(60));

// The built zelbatch.
const fs::path& builtZelbatch();

}  // namespace zelbatchtest
