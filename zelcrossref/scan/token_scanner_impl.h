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
    BlockCarry carry;
    BlockScan scan;
    std::size_t block = start;
    // The byte after each block is looked at too.
    for (; bytes.size() - block > 64; block += 64) {
        readEdges(bytes, block, edgesOf(bytes.data() + block, carry), scan, onToken);
    }
    // On from the start of an unfinished token, or from the block not read,
    // but not between the CR and the LF of a line end.
    std::size_t handOver = block;
    if (scan.run != BlockScan::Run::None) {
        handOver = scan.runStart;
        scan.lineEnds = scan.lineEndsBeforeRun;
    } else if (block > start && bytes[block - 1] == '\r' && bytes[block] == '\n') {
        --handOver;
    }
    moveTo(handOver, scan.lineEnds);
    NEXTCHAR();
}

// Line ends are counted as they come, among the tokens' edges.
template <class OnToken>
void TokenScanner::readEdges(std::string_view bytes, std::size_t block, const BlockEdges& edges,
                             BlockScan& scan, OnToken& onToken) {
    using Run = BlockScan::Run;
    for (std::uint64_t events = edges.events; events != 0; events &= events - 1) {
        const int at = std::countr_zero(events);
        const std::size_t here = block + static_cast<std::size_t>(at);
        if ((edges.lineEnds >> at & 1) != 0) {
            ++scan.lineEnds.count;
            scan.lineEnds.single += static_cast<std::int64_t>(edges.singleByteLineEnds >> at & 1);
            continue;
        }
        if (scan.run == Run::None) {
            scan.run = (edges.opening >> at & 1) != 0 ? Run::String
                       : (edges.word >> at & 1) != 0  ? Run::Word
                                                      : Run::Number;
            scan.runStart = here;
            scan.lineEndsBeforeRun = scan.lineEnds;
            if (scan.run == Run::String || (edges.runEnds >> at & 1) == 0) {
                continue;
            }
        }
        const bool joined =
            scan.run == Run::String && scan.lineEnds.single != scan.lineEndsBeforeRun.single;
        onToken(joined ? stringToken(scan.runStart, here, false)
                       : bytes.substr(scan.runStart, here + 1 - scan.runStart),
                LINENUM + scan.lineEnds.count);
        scan.run = Run::None;
    }
}

// One loop over the file's bytes: bytes that start no token are dropped and
// line ends counted as they come.
template <class GoOn>
bool TokenScanner::readOnInFileBytes(GoOn& goOn) {
    const std::string_view bytes = SOURCETEXT.fileBytes();
    LineEnds passed;  // since m_next
    std::size_t at = m_next - 1;
    while (at < bytes.size()) {
        const CharClass byteClass = classOf(bytes[at]);
        if (byteClass == CharClass::Word || byteClass == CharClass::Number) {
            std::size_t end = at + 1;
            while (end < bytes.size() && classOf(bytes[end]) == byteClass) {
                ++end;
            }
            if (stopsAfter(goOn, bytes.substr(at, end - at), end, passed)) {
                return true;
            }
            at = end;
        } else if (byteClass == CharClass::Quote) {
            if (const std::size_t closing = quoteWithinLine(bytes, at + 1);
                closing != std::string_view::npos) {
                if (stopsAfter(goOn, bytes.substr(at, closing + 1 - at), closing + 1, passed)) {
                    return true;
                }
                at = closing + 1;
                continue;
            }
            moveTo(at + 1, passed);
            passed = {};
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
            passed.single += crLf ? 0 : 1;
            ++passed.count;
        } else {
            ++at;
        }
    }
    moveTo(bytes.size(), passed);
    NEXTCHAR();
    return false;
}

template <class GoOn>
bool TokenScanner::stopsAfter(GoOn& goOn, std::string_view token, std::size_t end,
                              const LineEnds& passed) {
    if (goOn(token, LINENUM + passed.count)) {
        return false;
    }
    TOKEN = token;
    moveTo(end, passed);
    NEXTCHAR();
    return true;
}

}  // namespace zel::crossref
