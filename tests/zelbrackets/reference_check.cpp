// SPDX-License-Identifier: GPL-3.0-or-later
#include "reference_check.h"

#include <algorithm>
#include <cstdint>

#include "cleaning.h"
#include "text_lines.h"

namespace zeltest {
namespace {

std::string unbalancedQuote(std::int64_t line) {
    return std::to_string(line) + ":  Unbalanced \" \r\n";
}

}  // namespace

std::string referenceBracketReport(std::string_view fileBytes) {
    using zelbrackets::CLEANSTRINGSCOMMENTS;
    using zelbrackets::REPLACEIN;
    std::string NESTMESSAGES;
    std::string PROGRAMCODE;
    std::int64_t LINECOUNT = 1;
    zel::forEachLine(fileBytes, zel::CtrlZRule::EndsText, [&](std::string_view LINE) {
        const std::string unescaped = REPLACEIN("\\\\\\\"", "", LINE);
        if (std::count(unescaped.begin(), unescaped.end(), '"') % 2 != 0) {
            NESTMESSAGES += unbalancedQuote(LINECOUNT);
        }
        PROGRAMCODE.append(LINE).append("\n");
        ++LINECOUNT;
    });

    std::int64_t SQNUM = 0, CURLYNUM = 0, ROUNDNUM = 0, NESTERRORLINE = -1, DOUBLEQTNUM = 0;
    std::int64_t LINENUM = 1;
    const auto COUNTBRACK = [&](std::int64_t& COUNTER, int INCREM) {
        COUNTER += INCREM;
        if (COUNTER < 0 && NESTERRORLINE == -1) {
            NESTERRORLINE = LINENUM;
        }
    };
    for (const char CH : CLEANSTRINGSCOMMENTS(PROGRAMCODE)) {
        switch (CH) {
            case '[':
                COUNTBRACK(SQNUM, +1);
                break;
            case ']':
                COUNTBRACK(SQNUM, -1);
                break;
            case '{':
                COUNTBRACK(CURLYNUM, +1);
                break;
            case '}':
                COUNTBRACK(CURLYNUM, -1);
                break;
            case '(':
                COUNTBRACK(ROUNDNUM, +1);
                break;
            case ')':
                COUNTBRACK(ROUNDNUM, -1);
                break;
            case '"':
                ++DOUBLEQTNUM;
                break;
            case '\n':
                ++LINENUM;
                break;
            default:
                break;
        }
    }
    const auto CHECKBRACKET = [&](char OPENER, char CLOSER, std::int64_t COUNTER) {
        if (COUNTER > 0) {
            NESTMESSAGES += std::string("More opening  ") + OPENER + " than closing ones.\r\n";
        } else if (COUNTER < 0) {
            NESTMESSAGES += std::string("More closing  ") + CLOSER +
                            " than opening brackets at line " + std::to_string(NESTERRORLINE) +
                            ".\r\n";
        }
    };
    CHECKBRACKET('[', ']', SQNUM);
    CHECKBRACKET('{', '}', CURLYNUM);
    CHECKBRACKET('(', ')', ROUNDNUM);
    if (DOUBLEQTNUM % 2 != 0) {
        NESTMESSAGES += unbalancedQuote(LINENUM);
    }
    const std::string body = NESTMESSAGES.empty() ? "No Problems Found.\r\n" : NESTMESSAGES;
    return "Superficial Brackets Check:\r\n" + body + "\r\n";
}

}  // namespace zeltest
