// SPDX-License-Identifier: GPL-3.0-or-later
#include "reference_crossref.h"

#include <map>
#include <string>
#include <vector>

namespace zelref {
namespace {

std::vector<std::string> linesOf(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char byte = bytes[i];
        if (byte == '\r' || byte == '\n') {
            lines.push_back(line);
            line.clear();
            if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
        } else {
            line += byte;
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

struct RankLess {
    bool operator()(const std::string& a, const std::string& b) const { return tokenLess(a, b); }
};

// The scanner at its plainest: one byte at a time over the whole built text.
class Scanner {
public:
    explicit Scanner(std::string text) : SOURCETEXT(std::move(text)) { NEXTCHAR(); }

    void NEXTCHAR() {
        if (CHARPOS > SOURCETEXT.size()) {
            CURRENTCHAR = ' ';
            ATEND = true;
            return;
        }
        CURRENTCHAR = SOURCETEXT[CHARPOS - 1];
        ++CHARPOS;
        if (CURRENTCHAR == '\n') {
            ++LINENUM;
        }
    }

    static bool isBlank(char c) { return c == ' ' || c == '\r' || c == '\n'; }
    bool ISWORDCHAR(char c) const {
        return !ATEND &&
               ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'' || c == '?');
    }
    bool ISNUMBERCHAR(char c) const { return !ATEND && ((c >= '0' && c <= '9') || c == '.'); }

    void SKIPBLANKS() {
        while (isBlank(CURRENTCHAR) && !ATEND) {
            NEXTCHAR();
        }
    }

    void GETTOKEN() {
        TOKEN.clear();
        bool done = false;
        while (!done && !ATEND) {
            SKIPBLANKS();
            if (CURRENTCHAR == '"') {
                TOKEN = CURRENTCHAR;
                NEXTCHAR();
                while (CURRENTCHAR != '"' && !ATEND) {
                    TOKEN += CURRENTCHAR;
                    NEXTCHAR();
                }
                TOKEN += CURRENTCHAR;
                NEXTCHAR();
                done = true;
            } else if (ISWORDCHAR(CURRENTCHAR)) {
                TOKEN = CURRENTCHAR;
                NEXTCHAR();
                while (!ATEND && ISWORDCHAR(CURRENTCHAR)) {
                    TOKEN += CURRENTCHAR;
                    NEXTCHAR();
                }
                done = true;
            } else if (ISNUMBERCHAR(CURRENTCHAR)) {
                TOKEN = CURRENTCHAR;
                NEXTCHAR();
                while (!ATEND && ISNUMBERCHAR(CURRENTCHAR)) {
                    TOKEN += CURRENTCHAR;
                    NEXTCHAR();
                }
                done = true;
            } else {
                TOKEN = CURRENTCHAR;
                NEXTCHAR();
            }
        }
    }

    std::string SOURCETEXT;
    std::size_t CHARPOS = 1;
    char CURRENTCHAR = ' ';
    bool ATEND = false;
    unsigned long long LINENUM = 1;
    std::string TOKEN;
};

}  // namespace

int tokenRank(unsigned char byte) {
    const std::string_view symbols = "!#$%&()*+,-/:;<=>@[\\]^_`{|}~";
    if (byte < 32) {
        return byte;
    }
    if (byte == 127) {
        return 32;
    }
    if (byte == '\'') {
        return 33;
    }
    if (byte == ' ') {
        return 34;
    }
    if (byte == '"') {
        return 35;
    }
    if (const auto at = symbols.find(static_cast<char>(byte)); at != std::string_view::npos) {
        return 36 + static_cast<int>(at);
    }
    if (byte == '.') {
        return 64;
    }
    if (byte == '?') {
        return 65;
    }
    if (byte >= '0' && byte <= '9') {
        return 66 + (byte - '0');
    }
    if (byte >= 'a' && byte <= 'z') {
        return 76 + 2 * (byte - 'a');
    }
    if (byte >= 'A' && byte <= 'Z') {
        return 77 + 2 * (byte - 'A');
    }
    return byte;  // 128 to 255 keep their value, above every ASCII rank
}

bool tokenLess(std::string_view a, std::string_view b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i]) {
            return tokenRank(static_cast<unsigned char>(a[i])) <
                   tokenRank(static_cast<unsigned char>(b[i]));
        }
    }
    return a.size() < b.size();
}

std::string crossReferenceBlock(std::string_view fileBytes) {
    std::string text;
    for (const auto& line : linesOf(fileBytes)) {
        text += line + "\r\n";
    }
    Scanner scanner(text + " ");
    std::map<std::string, std::string, RankLess> XREFTABLE;
    scanner.LINENUM = 1;
    scanner.GETTOKEN();
    while (!scanner.ATEND) {
        const std::string number = std::to_string(scanner.LINENUM);
        if (auto entry = XREFTABLE.find(scanner.TOKEN); entry != XREFTABLE.end()) {
            entry->second += ", " + number;
        } else {
            XREFTABLE.emplace(scanner.TOKEN, scanner.TOKEN + "  :  " + number + " ");
        }
        scanner.GETTOKEN();
    }
    std::string RESULT;
    for (const auto& [token, entryLine] : XREFTABLE) {
        RESULT += entryLine + "\r\n";
    }
    return RESULT;
}

std::string listing(std::string_view argument, std::string_view fileBytes) {
    std::string text = "Cross-reference of: " + std::string(argument) + "\r\n\r\n";
    text += crossReferenceBlock(fileBytes) + "\r\n";
    text += "----------------Input File ----------------------------------------------\r\n";
    unsigned long long number = 0;
    for (const auto& line : linesOf(fileBytes)) {
        text += std::to_string(++number) + "  " + line + "\r\n";
    }
    return text + "\r\n";
}

}  // namespace zelref
