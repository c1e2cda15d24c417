// SPDX-License-Identifier: GPL-3.0-or-later
#include "bracket_check.h"

#include <utility>

#include "file_io.h"
#include "text_lines.h"

namespace zelbrackets {
namespace {

constexpr std::string_view CRLF = "\r\n";
constexpr std::string_view reportHeading = "Superficial Brackets Check:\r\n";
// Findings held before they are passed on.
constexpr std::size_t heldFindings = std::size_t{1} << 20;

void appendUnbalancedQuote(BracketCheck& check, std::int64_t line) {
    check.NESTMESSAGES.append(std::to_string(line)).append(":  Unbalanced \" ").append(CRLF);
}

void CHECKBRACKET(BracketCheck& check, std::string_view OPENER, std::string_view CLOSER,
                  std::int64_t COUNTER, std::int64_t NESTERRORLINE) {
    if (COUNTER > 0) {
        check.NESTMESSAGES.append("More opening  ").append(OPENER).append(" than closing ones.");
        check.NESTMESSAGES.append(CRLF);
    } else if (COUNTER < 0) {
        check.NESTMESSAGES.append("More closing  ").append(CLOSER);
        check.NESTMESSAGES.append(" than opening brackets at line ");
        check.NESTMESSAGES.append(std::to_string(NESTERRORLINE)).append(".").append(CRLF);
    }
}

void CHECKQUOTES(BracketCheck& check) {
    if (check.DOUBLEQTNUM % 2 != 0) {
        appendUnbalancedQuote(check, check.LINENUM);
    }
}

void FINALCHECKOPENCLOSE(BracketCheck& check, const BracketCounts& counts) {
    CHECKBRACKET(check, "[", "]", counts.SQNUM, counts.NESTERRORLINE);
    CHECKBRACKET(check, "{", "}", counts.CURLYNUM, counts.NESTERRORLINE);
    CHECKBRACKET(check, "(", ")", counts.ROUNDNUM, counts.NESTERRORLINE);
    CHECKQUOTES(check);
}

}  // namespace

void CHECKONELINEQUOTES(BracketCheck& check, std::int64_t lineQuotes, std::int64_t LINECOUNT) {
    check.DOUBLEQTNUM = lineQuotes;
    if (check.DOUBLEQTNUM % 2 != 0) {
        appendUnbalancedQuote(check, LINECOUNT);
    }
}

std::string CHECKBRACKETS(BracketCheck& check, const CleanedTextScan& scan) {
    const BracketCounts& counts = scan.counts();
    check.DOUBLEQTNUM = counts.DOUBLEQTNUM;
    check.LINENUM = counts.LINENUM;
    FINALCHECKOPENCLOSE(check, counts);
    return check.NESTMESSAGES.empty() && !check.messagesPassedOn
               ? std::string("No Problems Found.\r\n")
               : check.NESTMESSAGES;
}

// The line splitter's receiver: stretches of lines go to the whole-text scan.
class BracketChecker::Lines {
public:
    explicit Lines(BracketChecker& checker) : m_checker(checker) {}
    void part(std::string_view stretch) { m_checker.m_scan.feedLinePart(stretch); }
    void end() { m_checker.endLine(); }

private:
    BracketChecker& m_checker;
};

BracketChecker::BracketChecker()
    : BracketChecker([this](std::string_view reportPart) { m_kept.append(reportPart); }) {}

BracketChecker::BracketChecker(ReportOut out) : m_out(std::move(out)) {}

void BracketChecker::endLine() {
    CHECKONELINEQUOTES(m_check, m_scan.endLine(), m_LINECOUNT);
    ++m_LINECOUNT;
    if (m_check.NESTMESSAGES.size() > heldFindings) {
        passOn(m_check.NESTMESSAGES);
        m_check.NESTMESSAGES.clear();
        m_check.messagesPassedOn = true;
    }
}

void BracketChecker::passOn(std::string_view reportPart) {
    if (!m_headingPassedOn) {
        m_headingPassedOn = true;
        m_out(reportHeading);
    }
    m_out(reportPart);
}

void BracketChecker::feed(std::string_view piece) {
    Lines lines(*this);
    m_lines.feed(piece, lines);
}

void BracketChecker::finish() {
    Lines lines(*this);
    m_lines.finish(lines);
    passOn(CHECKBRACKETS(m_check, m_scan));
    m_out(CRLF);
}

std::string BracketChecker::report() {
    finish();
    return std::move(m_kept);
}

void PROCESSLINES(const std::filesystem::path& INFILESTRING, BracketChecker& checker) {
    // The checker keeps no more than a piece of the source, whatever its size,
    // so it takes any source that would fit in memory whole; a source without
    // end ends all the same.
    constexpr unsigned memoryPerSourceByte = 1;
    zel::readFileInPieces(INFILESTRING, zel::largestSourceInMemory(memoryPerSourceByte),
                          [&](std::string_view piece) { checker.feed(piece); });
}

}  // namespace zelbrackets
