// SPDX-License-Identifier: GPL-3.0-or-later
#include "bracket_check.h"

#include "file_io.h"
#include "text_lines.h"

namespace zelbrackets {
namespace {

constexpr std::string_view CRLF = "\r\n";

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
    return check.NESTMESSAGES.empty() ? std::string("No Problems Found.\r\n") : check.NESTMESSAGES;
}

void BracketChecker::processLine(std::string_view LINE) {
    CHECKONELINEQUOTES(m_check, m_scan.feedLine(LINE), m_LINECOUNT);
    ++m_LINECOUNT;
}

void BracketChecker::feed(std::string_view piece) {
    m_lines.feed(piece, [this](std::string_view LINE) { processLine(LINE); });
}

std::string BracketChecker::report() {
    m_lines.finish([this](std::string_view LINE) { processLine(LINE); });
    return "Superficial Brackets Check:\r\n" + CHECKBRACKETS(m_check, m_scan) + "\r\n";
}

void PROCESSLINES(const std::filesystem::path& INFILESTRING, BracketChecker& checker) {
    zel::readFileInPieces(INFILESTRING, [&](std::string_view piece) { checker.feed(piece); });
}

}  // namespace zelbrackets
