// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "source_text.h"

namespace zel::crossref {

// Splits SOURCETEXT into words, numbers and strings. Blanks (space, CR, LF)
// and every other byte that starts none of them separate tokens and are
// dropped.
class TokenScanner {
public:
    TokenScanner() = default;
    // TOKEN looks into SOURCETEXT or into the scanner itself.
    TokenScanner(const TokenScanner&) = delete;
    TokenScanner& operator=(const TokenScanner&) = delete;

    SourceText SOURCETEXT;
    std::int64_t CHARPOS = 1;  // 1-based position in SOURCETEXT of the next byte to read
    char CURRENTCHAR = ' ';    // the byte read last; a blank past the end
    bool ATEND = false;        // a read past the end was attempted
    std::int64_t LINENUM = 1;  // 1 + the line feeds read so far
    std::string_view TOKEN;    // the token delivered last; valid until the next GETTOKEN

    // Starts a scan at the first byte of SOURCETEXT: CURRENTCHAR holds it.
    void startScan();

    // Reads the next byte into CURRENTCHAR; past the end, a blank and ATEND.
    // Inline for the usual byte inside a line, read once per token or more.
    void NEXTCHAR() {
        const std::string_view bytes = SOURCETEXT.fileBytes();
        if (!m_lineFeedDue && m_next < bytes.size() && bytes[m_next] != '\r' &&
            bytes[m_next] != '\n') {
            deliver(bytes[m_next++]);
            return;
        }
        nextCharAtLineEnd();
    }
    void SKIPBLANKS();
    // A letter, apostrophe or question mark; false once ATEND is set.
    bool ISWORDCHAR(char C) const;
    // A digit or full stop; false once ATEND is set.
    bool ISNUMBERCHAR(char C) const;
    // Delivers the next token in TOKEN. The byte after it is already read into
    // CURRENTCHAR, so LINENUM is the line on which the token ends. When ATEND
    // is set on return, there was no further complete token and TOKEN means
    // nothing.
    void GETTOKEN();

    // For a scan just started on a text of at least `minSize` bytes: ends this
    // scan at a line end near the middle of the text before which no string
    // is open (SOURCETEXT becomes the part up to there), and returns a started
    // scan of the rest, whose lines count from 1. Both scans then give what
    // the one would, in the same order. Nothing is split (and nullptr
    // returned) when there is no such line end.
    std::unique_ptr<TokenScanner> splitOff(std::uint64_t minSize);

private:
    enum class CharClass : std::uint8_t { Other, Space, LineEnd, Word, Number, Quote };
    static CharClass classOf(char byte);
    static bool isBlank(char byte) {
        return classOf(byte) == CharClass::Space || classOf(byte) == CharClass::LineEnd;
    }
    // A blank within a line or a byte that starts no token.
    static bool separates(char byte) {
        return classOf(byte) == CharClass::Space || classOf(byte) == CharClass::Other;
    }

    void deliver(char byte) {
        CURRENTCHAR = byte;
        ++CHARPOS;
    }
    // NEXTCHAR at a line end, or at the end of the file's bytes.
    void nextCharAtLineEnd();
    template <class InRun>
    std::size_t passRunOf(InRun inRun);
    void readRun(CharClass runClass);
    void readString();
    void readToEnd();
    std::string_view stringToken(std::size_t openingQuote, std::size_t closingQuote, bool crLfOnly);

    std::size_t m_next = 0;         // index in the file's bytes of the next one to read
    bool m_lineFeedDue = false;     // CR was delivered for a line end; its LF comes next
    bool m_lastLineEndDue = false;  // the text's CR LF after an open last line is still to come
    bool m_finalBlankDue = false;
    std::string m_joinedString;  // the last string over lines, with CR LF as its line ends
};

}  // namespace zel::crossref
