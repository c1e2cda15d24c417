// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The frame both console programs share: the command-line check, the error
// report in the working directory, the result file and the way a failure ends
// the program. Each program fills in its own texts.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

inline constexpr std::string_view CRLF = "\r\n";

struct ConsoleTexts {
    std::string_view programName;     // for diagnostics on standard error
    std::string_view resultFileName;  // the report's fixed file name
    std::string_view reportHeading;   // first line of every report
    std::string_view errorPrefix;     // starts the error report's second line
    std::string_view notFoundPrefix;  // starts the "file not found" message
};

// Writes the two-line error report into the working directory, hands it to
// the desktop and ends the program with status 0.
[[noreturn]] void ERROR(const ConsoleTexts& texts, std::string_view MESSAGE);

// The one argument, the source file's path; reports and ends the program when
// the command line is wrong or no file is there.
std::string GETPARAMS(const ConsoleTexts& texts, const std::vector<std::string>& arguments);

// The result file's path in the working directory, as ".\name" would be.
std::filesystem::path resultFileInWorkingDirectory(const ConsoleTexts& texts);

// Runs a program's main work. A failure ends it with status 1 and one line on
// standard error: a FileError's names the file and the system's reason.
int runConsoleProgram(const ConsoleTexts& texts, const std::function<void()>& work);

}  // namespace zel
