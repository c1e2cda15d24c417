// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The checker's findings: the per-line quote check on raw lines and the
// whole-text bracket and quote counts on the cleaned text.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "cleaned_text_scan.h"
#include "text_lines.h"

namespace zelbrackets {

// Program-wide state of one run.
struct BracketCheck {
    std::string NESTMESSAGES;  // every finding so far, each ending with CR LF
    std::int64_t LINENUM = 1;  // line counter of the whole-text scan
    std::int64_t DOUBLEQTNUM = 0;
};

// Appends a message when a line holds an odd number of double quotes, not
// counting those that end the four bytes \\\" (the scan counts them).
void CHECKONELINEQUOTES(BracketCheck& check, std::int64_t lineQuotes, std::int64_t LINECOUNT);

// Turns the finished whole-text scan into messages and returns the report
// body: the messages, or "No Problems Found.\r\n".
std::string CHECKBRACKETS(BracketCheck& check, const CleanedTextScan& scan);

// Checks a source file whose bytes arrive in pieces of any size: every line
// (Ctrl-Z ends the text) goes to the per-line check and, followed by one LF,
// to the whole-text scan. The joined text is never stored.
class BracketChecker {
public:
    void feed(std::string_view piece);
    // The result file's text; call once, after the last piece.
    std::string report();

private:
    void processLine(std::string_view LINE);

    BracketCheck m_check;
    CleanedTextScan m_scan{m_check.LINENUM};
    zel::LineSplitter m_lines{zel::CtrlZRule::EndsText};
    std::int64_t m_LINECOUNT = 1;
};

// Reads the source file into the checker.
void PROCESSLINES(const std::filesystem::path& INFILESTRING, BracketChecker& checker);

}  // namespace zelbrackets
