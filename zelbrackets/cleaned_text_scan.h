// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace zelbrackets {

struct BracketCounts {
    std::int64_t SQNUM = 0;
    std::int64_t CURLYNUM = 0;
    std::int64_t ROUNDNUM = 0;
    std::int64_t NESTERRORLINE = -1;  // LINENUM where a counter first went below zero
    std::int64_t DOUBLEQTNUM = 0;
    std::int64_t LINENUM = 1;
};

// Counts brackets, double quotes and line feeds over a program text as
// CLEANSTRINGSCOMMENTS would leave it, in one pass and without building the
// cleaned text. The text may arrive in pieces of any size.
class CleanedTextScan {
public:
    explicit CleanedTextScan(std::int64_t firstLine = 1) { m_counts.LINENUM = firstLine; }

    void feed(std::string_view code);
    // A stretch of a line, without line ends: feed(part), and the line's
    // double quotes counted as the per-line check counts them.
    void feedLinePart(std::string_view part);
    // The LF after a line's parts; returns the line's double quotes.
    std::int64_t endLine();
    const BracketCounts& counts() const { return m_counts; }

private:
    // Where the cleaning would stand: in a string, in a comment, or both when
    // a double quote inside a comment opened a string.
    enum class State { Code, String, Comment, StringInComment };

    const unsigned char* scanCode(const unsigned char* p, const unsigned char* end);
    // Takes the byte at p (and the next one for ";;"); true when the scan
    // left the code state.
    bool takeCodeByte(const unsigned char*& p, const unsigned char* end);
    void countRawQuote(const unsigned char* quote);

    State m_state = State::Code;
    bool m_semicolonPending = false;  // a ';' ended the last piece and may pair with the next
    BracketCounts m_counts;
    // Every double quote passes through the scan, so the per-line count comes free.
    const unsigned char* m_partStart = nullptr;
    std::int64_t m_backslashesBefore = 0;  // ending the line's earlier parts, up to 3
    std::int64_t m_lineQuotes = 0;
};

}  // namespace zelbrackets
