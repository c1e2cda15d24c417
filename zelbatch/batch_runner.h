// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "program_lookup.h"

namespace zelbatch {

// Exit statuses besides a program's own.
inline constexpr int notUnderstoodStatus = 1;
inline constexpr int cannotStartStatus = 126;  // found, but it could not be started
inline constexpr int notFoundStatus = 127;

// Runs the lines of a batch file one after the other, as the command
// interpreter does with echo on: each line that is not empty is first shown
// after a blank line as "FOLDER>LINE", then run. A program that cannot be
// started, or a line that is not understood, is reported in one line on
// standard error, and the next line runs all the same.
class BatchRunner {
public:
    explicit BatchRunner(SearchPlaces places);

    void runLine(std::string_view line);
    // The status of the last program line: the program's own, or one of the
    // statuses above; 0 before any.
    int exitStatus() const { return m_exitStatus; }

private:
    void echo(std::string_view shown) const;
    void runProgram(const std::vector<std::string>& words);
    void report(int status, const std::string& message);

    SearchPlaces m_places;
    int m_lineNumber = 0;
    int m_exitStatus = 0;
};

// Runs every line of `text` (lines end at CR LF, LF or a lone CR) and returns
// the exit status.
int runBatchText(std::string_view text, const SearchPlaces& places);

}  // namespace zelbatch
