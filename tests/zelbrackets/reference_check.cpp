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

// The checker's routines one for one, over the state they share.
struct LiteralCheck {
    std::string NESTMESSAGES;
    std::int64_t LINENUM = 1;
    std::int64_t DOUBLEQTNUM = 0;
    // Locals of CHECKBRACKETS, shared with the routines nested in it.
    std::int64_t SQNUM = 0;
    std::int64_t CURLYNUM = 0;
    std::int64_t ROUNDNUM = 0;
    std::int64_t NESTERRORLINE = -1;

    std::string PROCESSLINES(std::string_view fileBytes) {
        std::string PROGRAMCODE;
        std::int64_t LINECOUNT = 1;
        zel::forEachLine(fileBytes, zel::CtrlZRule::EndsText, [&](std::string_view LINE) {
            CHECKONELINEQUOTES(LINE, LINECOUNT);
            PROGRAMCODE.append(LINE).append("\n");
            ++LINECOUNT;
        });
        return PROGRAMCODE;
    }

    void CHECKONELINEQUOTES(std::string_view LINE, std::int64_t LINECOUNT) {
        const std::string unescaped = zelbrackets::REPLACEIN("\\\\\\\"", "", LINE);
        DOUBLEQTNUM = std::count(unescaped.begin(), unescaped.end(), '"');
        if (DOUBLEQTNUM % 2 != 0) {
            NESTMESSAGES += unbalancedQuote(LINECOUNT);
        }
    }

    std::string CHECKBRACKETS(const std::string& INCODE) {
        const std::string CODE = zelbrackets::CLEANSTRINGSCOMMENTS(INCODE);
        SQNUM = CURLYNUM = ROUNDNUM = 0;
        NESTERRORLINE = -1;
        DOUBLEQTNUM = 0;
        for (const char CH : CODE) {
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
        FINALCHECKOPENCLOSE();
        return NESTMESSAGES.empty() ? "No Problems Found.\r\n" : NESTMESSAGES;
    }

    void COUNTBRACK(std::int64_t& COUNTER, int INCREM) {
        COUNTER += INCREM;
        if (COUNTER < 0 && NESTERRORLINE == -1) {
            NESTERRORLINE = LINENUM;
        }
    }

    void FINALCHECKOPENCLOSE() {
        CHECKBRACKET('[', ']', SQNUM);
        CHECKBRACKET('{', '}', CURLYNUM);
        CHECKBRACKET('(', ')', ROUNDNUM);
        CHECKQUOTES();
    }

    void CHECKBRACKET(char OPENER, char CLOSER, std::int64_t COUNTER) {
        if (COUNTER > 0) {
            NESTMESSAGES += std::string("More opening  ") + OPENER + " than closing ones.\r\n";
        } else if (COUNTER < 0) {
            NESTMESSAGES += std::string("More closing  ") + CLOSER +
                            " than opening brackets at line " + std::to_string(NESTERRORLINE) +
                            ".\r\n";
        }
    }

    void CHECKQUOTES() {
        if (DOUBLEQTNUM % 2 != 0) {
            NESTMESSAGES += unbalancedQuote(LINENUM);
        }
    }
};

}  // namespace

std::string referenceBracketReport(std::string_view fileBytes) {
    LiteralCheck check;
    const std::string PROGRAMCODE = check.PROCESSLINES(fileBytes);
    return "Superficial Brackets Check:\r\n" + check.CHECKBRACKETS(PROGRAMCODE) + "\r\n";
}

}  // namespace zeltest
