// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the scanner's two templated paths read the file's bytes; what they do
// is said where token_scanner.h declares them, which includes this.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scan/token_scanner.h"

namespace zel::crossref {

// The bytes of each class are bits of a mask, and tokens, strings and line
// ends are found among the bits without a branch for each byte.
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

// One loop over the file's bytes: bytes that start no token are dropped and
// line ends counted as they come.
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
