// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "byte_buffer.h"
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
            deliver(bytes[m_next++], true);
            return;
        }
        nextCharAtLineEnd();
    }
    void SKIPBLANKS();
    // Delivers the next token in TOKEN. The byte after it is already read into
    // CURRENTCHAR, so LINENUM is the line on which the token ends. When ATEND
    // is set on return, there was no further complete token and TOKEN means
    // nothing.
    void GETTOKEN();
    // GETTOKEN until ATEND, handing each token and its LINENUM to
    // onToken(token, line); the token is valid only during the call. Far
    // faster than calling GETTOKEN for each: most of the text is read 64 bytes
    // at a time, and the scanner's state is brought up to date only where
    // that reading stops.
    template <class OnToken>
    void forEachToken(OnToken&& onToken) {
        const auto goOn = [&](std::string_view token, std::int64_t line) {
            onToken(token, line);
            return true;
        };
        while (!ATEND) {
            if (m_onFileByte) {
                readOnInBlocks(onToken);
            }
            if (m_onFileByte) {
                readOnInFileBytes(goOn);
            } else {
                SKIPBLANKS();  // a line end, or what follows the file's bytes
            }
        }
        // The last string over lines, which may be as large as the file, is
        // of no more use.
        m_joinedString = ByteBuffer();
    }
    // Where `token`, as handed to forEachToken's onToken, lies in a buffer
    // of the scanner's own (a string over line ends that are not all CR LF
    // in the file), that buffer: its bytes may be taken during the call.
    ByteBuffer* ownBytesOf(std::string_view token) {
        return token.data() == m_joinedString.data() && !token.empty() ? &m_joinedString : nullptr;
    }

    // For a scan just started on a text of at least `minSize` bytes: ends this
    // scan at a line end or a blank near the middle of the text before which
    // no string is open (SOURCETEXT becomes the part up to there), and returns
    // a started scan of the rest, whose lines count from 1: its first line is
    // this scan's last when a blank ends this one. Both scans then give what
    // the one would, in the same order. Nothing is split (and nullptr
    // returned) when there is no such place.
    std::unique_ptr<TokenScanner> splitOff(std::uint64_t minSize);

private:
    enum class CharClass : std::uint8_t { Other, Space, LineEnd, Word, Number, Quote };
    static CharClass classOf(char byte) { return charClasses[static_cast<unsigned char>(byte)]; }
    static const std::array<CharClass, 256> charClasses;
    static bool isBlank(char byte) {
        return classOf(byte) == CharClass::Space || classOf(byte) == CharClass::LineEnd;
    }

    // Where in `bytes` the first double quote from `from` on is, or npos when
    // a line end or the end of the bytes comes first. Most strings are short
    // and lie within a line: a plain pass over them finds their end.
    static std::size_t quoteWithinLine(std::string_view bytes, std::size_t from) {
        for (std::size_t at = from; at < bytes.size(); ++at) {
            if (bytes[at] == '"') {
                return at;
            }
            if (bytes[at] == '\r' || bytes[at] == '\n') {
                break;
            }
        }
        return std::string_view::npos;
    }

    void deliver(char byte, bool fromFileBytes) {
        CURRENTCHAR = byte;
        m_onFileByte = fromFileBytes;
        ++CHARPOS;
    }
    // NEXTCHAR at a line end, or at the end of the file's bytes.
    void nextCharAtLineEnd();
    template <class InRun>
    std::size_t passRunOf(InRun inRun);
    template <class GoOn>
    bool readOnInFileBytes(GoOn& goOn);
    // Moves the next byte to read to `next` (one before m_next at the least),
    // over `lineEnds` line ends, `singleByteLineEnds` of them a single byte:
    // the state is then as if the bytes between had been read one by one.
    void moveTo(std::size_t next, std::int64_t lineEnds, std::int64_t singleByteLineEnds) {
        CHARPOS += static_cast<std::int64_t>(next) - static_cast<std::int64_t>(m_next) +
                   singleByteLineEnds;
        LINENUM += lineEnds;
        m_next = next;
    }

    // Bit i of each mask stands for byte i of a block of 64 bytes.
    struct BlockMasks {
        std::uint64_t word = 0;
        std::uint64_t number = 0;
        std::uint64_t quote = 0;
        std::uint64_t lineFeed = 0;
        std::uint64_t carriageReturn = 0;
    };
    static BlockMasks classifyBlock(const char* block);
    template <class OnToken>
    void readOnInBlocks(OnToken& onToken);
    void readString();
    void readToEnd();
    std::string_view stringToken(std::size_t openingQuote, std::size_t closingQuote, bool crLfOnly);

    std::size_t m_next = 0;         // index in the file's bytes of the next one to read
    bool m_onFileByte = false;      // CURRENTCHAR is the file's byte before m_next, no line end
    bool m_lineFeedDue = false;     // CR was delivered for a line end; its LF comes next
    bool m_lastLineEndDue = false;  // the text's CR LF after an open last line is still to come
    bool m_finalBlankDue = false;
    ByteBuffer m_joinedString;  // the last string over lines, with CR LF as its line ends
};

// forEachToken's usual path: from CURRENTCHAR (a byte of the file that is no
// line end) on, 64 bytes at a time, where the bytes of each class are bits of
// a mask, and tokens, strings and line ends are found among the bits without
// a branch for each byte. Stops with more than a block left; then the state
// is as if GETTOKEN had read up to there, and a token that was not finished
// is read again from its start.
template <class OnToken>
void TokenScanner::readOnInBlocks(OnToken& onToken) {
    const std::string_view bytes = SOURCETEXT.fileBytes();
    const std::size_t start = m_next - 1;
    enum class Run : std::uint8_t { None, Word, Number, String };
    Run run = Run::None;
    std::size_t runStart = 0;
    // From `start` up to the current block, and up to the run's start: line
    // ends, and those of a single byte, which take two in the scanned text.
    std::int64_t lineEnds = 0;
    std::int64_t singleByteLineEnds = 0;
    std::int64_t lineEndsBeforeRun = 0;
    std::int64_t singleByteLineEndsBeforeRun = 0;
    // Of the byte before the block.
    std::uint64_t wordBefore = 0;
    std::uint64_t numberBefore = 0;
    std::uint64_t carriageReturnBefore = 0;
    std::uint64_t inString = 0;  // all ones while a string is open
    std::size_t block = start;
    // The byte after each block is looked at too.
    for (; bytes.size() - block > 64; block += 64) {
        const BlockMasks masks = classifyBlock(bytes.data() + block);
        // From an opening quote up to its closing one.
        std::uint64_t withinString = masks.quote;
        for (unsigned shift = 1; shift < 64; shift *= 2) {
            withinString ^= withinString << shift;
        }
        withinString ^= inString;
        const std::uint64_t opening = masks.quote & withinString;
        const std::uint64_t closing = masks.quote & ~withinString;
        const std::uint64_t word = masks.word & ~withinString;
        const std::uint64_t number = masks.number & ~withinString;
        const CharClass after = classOf(bytes[block + 64]);
        const std::uint64_t wordAfter = after == CharClass::Word ? 1 : 0;
        const std::uint64_t numberAfter = after == CharClass::Number ? 1 : 0;
        const std::uint64_t lineFeedAfter =
            (masks.lineFeed >> 1) | (std::uint64_t{bytes[block + 64] == '\n'} << 63);
        const std::uint64_t lineEndsHere = masks.lineFeed | (masks.carriageReturn & ~lineFeedAfter);
        const std::uint64_t singleByteLineEndsHere =
            (masks.lineFeed & ~((masks.carriageReturn << 1) | carriageReturnBefore)) |
            (masks.carriageReturn & ~lineFeedAfter);
        const std::uint64_t runStarts = (word & ~((word << 1) | wordBefore)) |
                                        (number & ~((number << 1) | numberBefore)) | opening;
        const std::uint64_t runEnds = (word & ~((word >> 1) | (wordAfter << 63))) |
                                      (number & ~((number >> 1) | (numberAfter << 63))) | closing;
        // Line ends are counted as they come, among the tokens' edges.
        for (std::uint64_t events = runStarts | runEnds | lineEndsHere; events != 0;
             events &= events - 1) {
            const int at = std::countr_zero(events);
            if ((lineEndsHere >> at & 1) != 0) {
                ++lineEnds;
                singleByteLineEnds += static_cast<std::int64_t>(singleByteLineEndsHere >> at & 1);
                continue;
            }
            if (run == Run::None) {
                run = (opening >> at & 1) != 0 ? Run::String
                      : (word >> at & 1) != 0  ? Run::Word
                                               : Run::Number;
                runStart = block + static_cast<std::size_t>(at);
                lineEndsBeforeRun = lineEnds;
                singleByteLineEndsBeforeRun = singleByteLineEnds;
                if (run == Run::String || (runEnds >> at & 1) == 0) {
                    continue;
                }
            }
            const std::size_t last = block + static_cast<std::size_t>(at);
            const bool joined =
                run == Run::String && singleByteLineEnds != singleByteLineEndsBeforeRun;
            onToken(joined ? stringToken(runStart, last, false)
                           : bytes.substr(runStart, last + 1 - runStart),
                    LINENUM + lineEnds);
            run = Run::None;
        }
        wordBefore = word >> 63;
        numberBefore = number >> 63;
        carriageReturnBefore = masks.carriageReturn >> 63;
        inString = (withinString >> 63) != 0 ? ~std::uint64_t{0} : 0;
    }
    // On from the start of an unfinished token, or from the block not read,
    // but not between the CR and the LF of a line end.
    std::size_t handOver = block;
    if (run != Run::None) {
        handOver = runStart;
        lineEnds = lineEndsBeforeRun;
        singleByteLineEnds = singleByteLineEndsBeforeRun;
    } else if (block > start && bytes[block - 1] == '\r' && bytes[block] == '\n') {
        --handOver;
    }
    moveTo(handOver, lineEnds, singleByteLineEnds);
    NEXTCHAR();
}

// GETTOKEN's usual path, in one loop over the file's bytes from CURRENTCHAR (a
// byte of the file that is no line end): bytes that start no token are
// dropped and line ends counted, and each token is handed to goOn(token,
// line) until it returns false. Then the byte after that token is read, and
// the result is true. False when the file's bytes ended first, or a string
// over lines ended at a line end, with the state up to date.
template <class GoOn>
bool TokenScanner::readOnInFileBytes(GoOn& goOn) {
    const std::string_view bytes = SOURCETEXT.fileBytes();
    // Passed since m_next: line ends, and those of a single byte, which take
    // two in the scanned text.
    std::int64_t lineEnds = 0;
    std::int64_t singleByteLineEnds = 0;
    const auto passTo = [&](std::size_t next) {
        moveTo(next, lineEnds, singleByteLineEnds);
        lineEnds = singleByteLineEnds = 0;
    };
    const auto tokenDone = [&](std::string_view token, std::size_t end) {
        if (goOn(token, LINENUM + lineEnds)) {
            return false;
        }
        TOKEN = token;
        passTo(end);
        NEXTCHAR();
        return true;
    };
    std::size_t at = m_next - 1;
    while (at < bytes.size()) {
        const CharClass byteClass = classOf(bytes[at]);
        if (byteClass == CharClass::Word || byteClass == CharClass::Number) {
            std::size_t end = at + 1;
            while (end < bytes.size() && classOf(bytes[end]) == byteClass) {
                ++end;
            }
            if (tokenDone(bytes.substr(at, end - at), end)) {
                return true;
            }
            at = end;
        } else if (byteClass == CharClass::Quote) {
            if (const std::size_t closing = quoteWithinLine(bytes, at + 1);
                closing != std::string_view::npos) {
                if (tokenDone(bytes.substr(at, closing + 1 - at), closing + 1)) {
                    return true;
                }
                at = closing + 1;
                continue;
            }
            passTo(at + 1);
            CURRENTCHAR = '"';
            readString();
            if (ATEND || !goOn(TOKEN, LINENUM)) {
                return !ATEND;
            }
            if (!m_onFileByte) {
                return false;
            }
            at = m_next - 1;
        } else if (byteClass == CharClass::LineEnd) {
            const bool crLf = bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n';
            at += crLf ? 2 : 1;
            singleByteLineEnds += crLf ? 0 : 1;
            ++lineEnds;
        } else {
            ++at;
        }
    }
    passTo(bytes.size());
    NEXTCHAR();
    return false;
}

}  // namespace zel::crossref
