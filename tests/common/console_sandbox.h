// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs a console program for real in a temporary folder, with a stand-in for
// the desktop's opener first on PATH that records what it was asked to open.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zeltest {

struct RunResult {
    int exitStatus = -1;
    std::string standardOutput;
    std::string standardError;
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

    // The files the program handed to the desktop, in order, as passed;
    // waits a while for the detached opener to leave its trace.
    std::vector<std::string> openedFiles() const;
    // True when, after a short grace time, nothing was handed to the desktop.
    bool nothingOpened() const;

private:
    std::vector<std::string> openedFilesAfter(int graceMilliseconds) const;

    std::filesystem::path m_root;
};

enum class LineEnding { Lf, CrLf, Cr };
inline constexpr LineEnding allLineEndings[] = {LineEnding::Lf, LineEnding::CrLf, LineEnding::Cr};
std::string_view lineEndingName(LineEnding ending);

// `lfText` with every LF turned into `ending`.
std::string withLineEndings(std::string_view lfText, LineEnding ending);

// A golden case: `<name>.zel` and the expected result `<name>.expected` side by side.
struct GoldenCase {
    std::string name;
    std::string source;    // with LF line ends; each test also runs its CR LF and CR forms
    std::string expected;  // the exact bytes of the result file
};
std::vector<GoldenCase> loadGoldenCases(const std::filesystem::path& folder);

std::string readBytes(const std::filesystem::path& file);

}  // namespace zeltest
