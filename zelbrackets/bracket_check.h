// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The checker's findings: the per-line quote check on raw lines and the
// whole-text bracket and quote counts on the cleaned text.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "cleaned_text_scan.h"
#include "text_lines.h"

namespace zelbrackets {

// Program-wide state of one run.
struct BracketCheck {
    std::string NESTMESSAGES;  // the findings not yet passed on, each ending with CR LF
    std::int64_t LINENUM = 1;  // line counter of the whole-text scan
    std::int64_t DOUBLEQTNUM = 0;
    bool messagesPassedOn = false;  // findings left NESTMESSAGES for the report
};

// Appends a message when a line holds an odd number of double quotes, not
// counting those that end the four bytes \\\" (the scan counts them).
void CHECKONELINEQUOTES(BracketCheck& check, std::int64_t lineQuotes, std::int64_t LINECOUNT);

// Turns the finished whole-text scan into messages and returns the rest of
// the report body: the messages not passed on, or "No Problems Found.\r\n"
// when there are none at all.
std::string CHECKBRACKETS(BracketCheck& check, const CleanedTextScan& scan);

// Checks a source file whose bytes arrive in pieces of any size: every line
// (Ctrl-Z ends the text) goes to the per-line check and, followed by one LF,
// to the whole-text scan, stretch by stretch as it comes. Neither the joined
// text nor a whole line is ever stored.
class BracketChecker {
public:
    using ReportOut = std::function<void(std::string_view)>;

    // Keeps the report for report().
    BracketChecker();
    // Hands the report to out(piece) as it grows: findings go on as soon as
    // they take more than a little memory, while the file is still read.
    explicit BracketChecker(ReportOut out);
    BracketChecker(const BracketChecker&) = delete;
    BracketChecker& operator=(const BracketChecker&) = delete;

    void feed(std::string_view piece);
    // Hands on the rest of the report; call once, after the last piece.
    void finish();
    // The result file's text, for a checker that keeps it; call once, after
    // the last piece.
    std::string report();

private:
    class Lines;
    void endLine();
    void passOn(std::string_view reportPart);

    ReportOut m_out;
    std::string m_kept;
    bool m_headingPassedOn = false;
    BracketCheck m_check;
    CleanedTextScan m_scan{m_check.LINENUM};
    zel::LineSplitter m_lines{zel::CtrlZRule::EndsText};
    std::int64_t m_LINECOUNT = 1;
};

// Reads the source file into the checker.
void PROCESSLINES(const std::filesystem::path& INFILESTRING, BracketChecker& checker);

}  // namespace zelbrackets
