// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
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
    // GETTOKEN's usual path, one byte at a time from CURRENTCHAR (a byte of
    // the file that is no line end): each token goes to goOn(token, line)
    // until it returns false; then the byte after that token is read, and
    // the result is true. False when the file's bytes ended first, or a
    // string over lines ended at a line end, with the state up to date.
    template <class GoOn>
    bool readOnInFileBytes(GoOn& goOn);

    // Line ends in the file's bytes, and how many of them are a single byte
    // (LF or CR alone), which take two in the scanned text.
    struct LineEnds {
        std::int64_t count = 0;
        std::int64_t single = 0;
    };
    static LineEnds lineEndsIn(std::string_view bytes);
    // Moves the next byte to read to `next` (one before m_next at the least),
    // over the line ends `passed`: the state is then as if the bytes between
    // had been read one by one.
    void moveTo(std::size_t next, const LineEnds& passed) {
        CHARPOS +=
            static_cast<std::int64_t>(next) - static_cast<std::int64_t>(m_next) + passed.single;
        LINENUM += passed.count;
        m_next = next;
    }
    // Hands `token`, which ends before `end`, to goOn(token, line), `passed`
    // line ends after m_next. When goOn says to stop, the token is delivered
    // as GETTOKEN would (TOKEN, the byte at `end` read), and the result is true.
    template <class GoOn>
    bool stopsAfter(GoOn& goOn, std::string_view token, std::size_t end, const LineEnds& passed);

    // Bit i of each mask stands for byte i of a block of 64 bytes.
    struct BlockMasks {
        std::uint64_t word = 0;
        std::uint64_t number = 0;
        std::uint64_t quote = 0;
        std::uint64_t lineFeed = 0;
        std::uint64_t carriageReturn = 0;
    };
    static BlockMasks classifyBlock(const char* block);
    // What a block's bits carry into the next block's: of its last byte, and
    // whether a string is open at its end.
    struct BlockCarry {
        std::uint64_t word = 0;
        std::uint64_t number = 0;
        std::uint64_t carriageReturn = 0;
        std::uint64_t inString = 0;  // all ones while a string is open
    };
    // Where in a block tokens and line ends begin and end; bit i stands for
    // byte i, as in BlockMasks.
    struct BlockEdges {
        std::uint64_t opening = 0;   // quotes that open a string
        std::uint64_t word = 0;      // bytes of words, outside strings
        std::uint64_t runEnds = 0;   // last bytes of words, numbers and strings
        std::uint64_t lineEnds = 0;  // where line ends are over
        std::uint64_t singleByteLineEnds = 0;
        std::uint64_t events = 0;  // the first bytes of tokens, runEnds and lineEnds
    };
    // The edges in the 64 bytes from `block`, which the byte after them tells
    // too. `carry` is of the block before, and becomes of this one.
    static BlockEdges edgesOf(const char* block, BlockCarry& carry);
    // Where readOnInBlocks is among the tokens and the lines.
    struct BlockScan {
        enum class Run : std::uint8_t { None, Word, Number, String };
        Run run = Run::None;  // the token under way
        std::size_t runStart = 0;
        // From the scan's start up to the current block, and up to the run's start.
        LineEnds lineEnds;
        LineEnds lineEndsBeforeRun;
    };
    // forEachToken's usual path, 64 bytes at a time from CURRENTCHAR (a byte
    // of the file that is no line end), each token to onToken(token, line).
    // Stops with more than a block left; then the state is as if GETTOKEN had
    // read up to there, and a token that was not finished is read again from
    // its start.
    template <class OnToken>
    void readOnInBlocks(OnToken& onToken);
    // readOnInBlocks over the edges of the block at `block` in `bytes`.
    template <class OnToken>
    void readEdges(std::string_view bytes, std::size_t block, const BlockEdges& edges,
                   BlockScan& scan, OnToken& onToken);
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

}  // namespace zel::crossref

#include "scan/token_scanner_impl.h"
