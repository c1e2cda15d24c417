// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/token_scanner.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define ZEL_HAVE_SSE2 1
#endif

#include "side_by_side.h"
#include "text_lines.h"

namespace zel::crossref {
namespace {

// Whether `bytes` hold an odd number of double quotes. Eight bytes at a time:
// of the bytes that equal a quote, just the top bit is kept, and the parity
// of the number of such bits is all that counts.
bool oddQuotesIn(std::string_view bytes) {
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t low7 = 0x7f7f7f7f7f7f7f7f;
    std::uint64_t quoteBits = 0;
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, 8);
        const std::uint64_t zeroWhereQuote = word ^ (ones * '"');
        quoteBits ^= ~(((zeroWhereQuote & low7) + low7) | zeroWhereQuote | low7);
    }
    const auto rest = static_cast<std::size_t>(
        std::count(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(), '"'));
    return (static_cast<std::size_t>(std::popcount(quoteBits)) + rest) % 2 != 0;
}

// A place from the middle of `bytes` on, right after a line end or a blank,
// before which the double quotes are even in number: a string opens at one
// and closes at the next, so none is open there, and nothing else runs over
// a line end or a blank. So one long line is split too. npos when there is
// no such place before the last byte.
std::size_t splitPointOf(std::string_view bytes) {
    std::size_t at = bytes.size() / 2;
    // The count is done by two threads, each over half of it: it is the
    // only part of the work before the parts can be scanned side by side.
    std::array<bool, 2> oddInHalf{};
    zel::runSideBySide(
        [&](unsigned half) {
            oddInHalf[half] = oddQuotesIn(half == 0 ? bytes.substr(0, at / 2)
                                                    : bytes.substr(at / 2, at - at / 2));
        },
        2);
    bool stringOpen = oddInHalf[0] != oddInHalf[1];
    for (; at + 1 < bytes.size(); ++at) {
        const char byte = bytes[at];
        stringOpen = stringOpen != (byte == '"');
        // The LF of a CR LF is where that line end is over.
        const bool lineEndOver = byte == '\n' || (byte == '\r' && bytes[at + 1] != '\n');
        if ((lineEndOver || byte == ' ') && !stringOpen) {
            return at + 1;
        }
    }
    return std::string_view::npos;
}

}  // namespace

const std::array<TokenScanner::CharClass, 256> TokenScanner::charClasses = [] {
    std::array<CharClass, 256> table{};
    table[' '] = CharClass::Space;
    table['\r'] = CharClass::LineEnd;
    table['\n'] = CharClass::LineEnd;
    for (unsigned letter = 'a'; letter <= 'z'; ++letter) {
        table[letter] = CharClass::Word;
        table[letter - 'a' + 'A'] = CharClass::Word;
    }
    table['\''] = CharClass::Word;
    table['?'] = CharClass::Word;
    for (unsigned digit = '0'; digit <= '9'; ++digit) {
        table[digit] = CharClass::Number;
    }
    table['.'] = CharClass::Number;
    table['"'] = CharClass::Quote;
    return table;
}();

TokenScanner::BlockMasks TokenScanner::classifyBlock(const char* block) {
    BlockMasks masks;
#ifdef ZEL_HAVE_SSE2
    const auto equal = [](__m128i bytes, char byte) {
        return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(byte));
    };
    // Whether each byte minus `low`, wrapping round, is at most `span`.
    const auto within = [](__m128i bytes, char low, char span) {
        const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8(low));
        return _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(span)), offset);
    };
    // One bit for each of the 16 bytes from `offset` on.
    const auto bits = [](__m128i lanes, std::size_t offset) {
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(lanes)))
               << offset;
    };
    for (std::size_t offset = 0; offset < 64; offset += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + offset));
        // Setting bit 5 makes capitals small letters.
        const __m128i letter = within(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), 'a', 25);
        masks.word |=
            bits(_mm_or_si128(letter, _mm_or_si128(equal(bytes, '\''), equal(bytes, '?'))), offset);
        masks.number |= bits(_mm_or_si128(within(bytes, '0', 9), equal(bytes, '.')), offset);
        masks.quote |= bits(equal(bytes, '"'), offset);
        masks.lineFeed |= bits(equal(bytes, '\n'), offset);
        masks.carriageReturn |= bits(equal(bytes, '\r'), offset);
    }
#else
    for (unsigned at = 0; at < 64; ++at) {
        const std::uint64_t bit = std::uint64_t{1} << at;
        const CharClass byteClass = classOf(block[at]);
        masks.word |= byteClass == CharClass::Word ? bit : 0;
        masks.number |= byteClass == CharClass::Number ? bit : 0;
        masks.quote |= byteClass == CharClass::Quote ? bit : 0;
        masks.lineFeed |= block[at] == '\n' ? bit : 0;
        masks.carriageReturn |= block[at] == '\r' ? bit : 0;
    }
#endif
    return masks;
}

TokenScanner::BlockEdges TokenScanner::edgesOf(const char* block, BlockCarry& carry) {
    const BlockMasks masks = classifyBlock(block);
    // From an opening quote up to its closing one.
    std::uint64_t withinString = masks.quote;
    for (unsigned shift = 1; shift < 64; shift *= 2) {
        withinString ^= withinString << shift;
    }
    withinString ^= carry.inString;
    BlockEdges edges;
    edges.opening = masks.quote & withinString;
    edges.word = masks.word & ~withinString;
    const std::uint64_t closing = masks.quote & ~withinString;
    const std::uint64_t number = masks.number & ~withinString;
    const CharClass after = classOf(block[64]);
    const std::uint64_t wordAfter = after == CharClass::Word ? 1 : 0;
    const std::uint64_t numberAfter = after == CharClass::Number ? 1 : 0;
    const std::uint64_t lineFeedAfter =
        (masks.lineFeed >> 1) | (std::uint64_t{block[64] == '\n'} << 63);
    edges.lineEnds = masks.lineFeed | (masks.carriageReturn & ~lineFeedAfter);
    edges.singleByteLineEnds =
        (masks.lineFeed & ~((masks.carriageReturn << 1) | carry.carriageReturn)) |
        (masks.carriageReturn & ~lineFeedAfter);
    const std::uint64_t runStarts = (edges.word & ~((edges.word << 1) | carry.word)) |
                                    (number & ~((number << 1) | carry.number)) | edges.opening;
    edges.runEnds = (edges.word & ~((edges.word >> 1) | (wordAfter << 63))) |
                    (number & ~((number >> 1) | (numberAfter << 63))) | closing;
    edges.events = runStarts | edges.runEnds | edges.lineEnds;
    carry.word = edges.word >> 63;
    carry.number = number >> 63;
    carry.carriageReturn = masks.carriageReturn >> 63;
    carry.inString = (withinString >> 63) != 0 ? ~std::uint64_t{0} : 0;
    return edges;
}

TokenScanner::LineEnds TokenScanner::lineEndsIn(std::string_view bytes) {
    const auto crs = static_cast<std::int64_t>(std::count(bytes.begin(), bytes.end(), '\r'));
    const auto lfs = static_cast<std::int64_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    if (crs == 0 || lfs == 0) {
        return {crs + lfs, crs + lfs};
    }
    LineEnds ends;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const bool lineFeedAfterCr = bytes[i] == '\n' && i > 0 && bytes[i - 1] == '\r';
        if ((bytes[i] == '\n' || bytes[i] == '\r') && !lineFeedAfterCr) {
            ++ends.count;
            const bool crLf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
            ends.single += crLf ? 0 : 1;
        }
    }
    return ends;
}

void TokenScanner::startScan() {
    ATEND = false;
    TOKEN = {};
    CHARPOS = 1;
    m_next = 0;
    m_lineFeedDue = false;
    m_lastLineEndDue = SOURCETEXT.lastLineOpen();
    m_finalBlankDue = true;
    NEXTCHAR();
}

std::unique_ptr<TokenScanner> TokenScanner::splitOff(std::uint64_t minSize) {
    const std::string_view bytes = SOURCETEXT.fileBytes();
    const std::size_t split = bytes.size() < minSize ? std::string_view::npos : splitPointOf(bytes);
    if (split == std::string_view::npos) {
        return nullptr;
    }
    auto rest = std::make_unique<TokenScanner>();
    rest->SOURCETEXT = SOURCETEXT.part(split, bytes.size());
    rest->startScan();
    // The rest ends where this text did, which may be a blank within a line.
    rest->m_lastLineEndDue = m_lastLineEndDue;
    // This scan has read at most the first line end, which lies before the
    // split. Its part ends with a line end of the file, or with a blank
    // within a line that goes on in the rest: no line end follows it.
    SOURCETEXT = SOURCETEXT.part(0, split);
    m_lastLineEndDue = false;
    return rest;
}

void TokenScanner::nextCharAtLineEnd() {
    if (m_lineFeedDue) {
        m_lineFeedDue = false;
        deliver('\n', false);
        ++LINENUM;
        return;
    }
    const std::string_view bytes = SOURCETEXT.fileBytes();
    if (m_next < bytes.size()) {
        const char byte = bytes[m_next++];
        if (byte == '\r' && m_next < bytes.size() && bytes[m_next] == '\n') {
            ++m_next;
        }
        m_lineFeedDue = true;
        deliver('\r', false);
        return;
    }
    if (m_lastLineEndDue) {
        m_lastLineEndDue = false;
        m_lineFeedDue = true;
        deliver('\r', false);
    } else if (m_finalBlankDue) {
        m_finalBlankDue = false;
        deliver(' ', false);
    } else {
        CURRENTCHAR = ' ';
        m_onFileByte = false;
        ATEND = true;
    }
}

void TokenScanner::SKIPBLANKS() {
    while (isBlank(CURRENTCHAR) && !ATEND) {
        if (CURRENTCHAR == ' ') {
            passRunOf([](char byte) { return classOf(byte) == CharClass::Space; });
        } else {
            NEXTCHAR();
        }
    }
}

void TokenScanner::GETTOKEN() {
    TOKEN = {};
    const auto stop = [](std::string_view, std::int64_t) { return false; };
    bool delivered = false;
    while (!delivered && !ATEND) {
        if (m_onFileByte) {
            delivered = readOnInFileBytes(stop);
        } else {
            SKIPBLANKS();  // a line end, or what follows the file's bytes
        }
    }
}

// Passes the bytes after CURRENTCHAR for which inRun(byte) holds, as NEXTCHAR
// would one by one, and reads the byte after them; returns where in the file's
// bytes the run ended. No such run may hold a line end, so the scanned text
// and the file agree on it byte for byte.
template <class InRun>
std::size_t TokenScanner::passRunOf(InRun inRun) {
    const std::string_view bytes = SOURCETEXT.fileBytes();
    std::size_t end = m_next;
    while (end < bytes.size() && inRun(bytes[end])) {
        ++end;
    }
    CHARPOS += static_cast<std::int64_t>(end - m_next);
    m_next = end;
    NEXTCHAR();
    return end;
}

// A string from CURRENTCHAR, its opening quote, to the next double quote, over
// line ends if need be. Without a closing quote it runs to the end of the text
// and is no token.
void TokenScanner::readString() {
    const std::string_view bytes = SOURCETEXT.fileBytes();
    const std::size_t opening = m_next - 1;
    std::size_t closing = quoteWithinLine(bytes, m_next);
    LineEnds ends;
    if (closing == std::string_view::npos) {
        const void* found = std::memchr(bytes.data() + m_next, '"', bytes.size() - m_next);
        if (!found) {
            readToEnd();
            return;
        }
        closing = static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
        ends = lineEndsIn(bytes.substr(m_next, closing - m_next));
    }
    moveTo(closing, ends);
    NEXTCHAR();  // the closing quote
    NEXTCHAR();
    TOKEN = stringToken(opening, closing, ends.single == 0);
}

void TokenScanner::readToEnd() {
    const std::string_view bytes = SOURCETEXT.fileBytes();
    moveTo(bytes.size(), lineEndsIn(bytes.substr(m_next)));
    while (!ATEND) {
        NEXTCHAR();
    }
}

std::string_view TokenScanner::stringToken(std::size_t openingQuote, std::size_t closingQuote,
                                           bool crLfOnly) {
    const std::string_view inFile =
        SOURCETEXT.fileBytes().substr(openingQuote, closingQuote + 1 - openingQuote);
    if (crLfOnly) {
        return inFile;
    }
    // Measured first, so that nothing more than the string is held: it can
    // be twice the size of its bytes in the file.
    std::size_t size = 0;
    const auto eachLine = [&](auto&& put) {
        bool firstLine = true;
        forEachLine(inFile, CtrlZRule::Ordinary, [&](std::string_view line) {
            if (!firstLine) {
                put(std::string_view("\r\n"));
            }
            put(line);
            firstLine = false;
        });
    };
    eachLine([&](std::string_view piece) { size += piece.size(); });
    m_joinedString = ByteBuffer(size);
    char* out = m_joinedString.data();
    eachLine([&](std::string_view piece) {
        // An empty line may come without bytes to point at, which memcpy must not be given.
        if (!piece.empty()) {
            std::memcpy(out, piece.data(), piece.size());
            out += piece.size();
        }
    });
    return m_joinedString.view();
}

}  // namespace zel::crossref
