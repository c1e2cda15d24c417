// SPDX-License-Identifier: GPL-3.0-or-later
#include "cleaned_text_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define ZEL_HAVE_SSE2 1
#endif

#include "cleaning.h"

namespace zelbrackets {
namespace {

constexpr unsigned char DQ = '"';
constexpr unsigned char LF = '\n';
constexpr auto MAGIC1BYTE = static_cast<unsigned char>(MAGIC1[0]);

// What a byte does outside strings and comments. Brackets and line feeds
// only count, which is done without branching; the few bytes that may open a
// string or a comment take the slow path.
struct CodeByteEffect {
    std::int8_t square = 0;
    std::int8_t curly = 0;
    std::int8_t round = 0;
    std::int8_t lineFeed = 0;
    bool matters = false;
    bool mayLeaveCode = false;
};

constexpr std::array<CodeByteEffect, 256> codeByteEffects = [] {
    std::array<CodeByteEffect, 256> table{};
    const auto counts = [&table](char byte, CodeByteEffect effect) {
        effect.matters = true;
        table[static_cast<unsigned char>(byte)] = effect;
    };
    counts('[', {.square = 1});
    counts(']', {.square = -1});
    counts('{', {.curly = 1});
    counts('}', {.curly = -1});
    counts('(', {.round = 1});
    counts(')', {.round = -1});
    counts('\n', {.lineFeed = 1});
    for (const unsigned char byte : {DQ, MAGIC1BYTE, static_cast<unsigned char>(';')}) {
        table[byte].matters = true;
        table[byte].mayLeaveCode = true;
    }
    return table;
}();

const unsigned char* findByte(const unsigned char* p, const unsigned char* end, unsigned char b) {
    const void* hit = std::memchr(p, b, static_cast<std::size_t>(end - p));
    return hit ? static_cast<const unsigned char*>(hit) : end;
}

const unsigned char* findQuoteOrLineFeed(const unsigned char* p, const unsigned char* end) {
    return findByte(p, findByte(p, end, LF), DQ);
}

// Skips bytes that mean nothing outside strings and comments.
const unsigned char* skipPlainCode(const unsigned char* p, const unsigned char* end) {
    while (p < end && !codeByteEffects[*p].matters) {
        ++p;
    }
    return p;
}

#ifdef ZEL_HAVE_SSE2
// One bit for each of the sixteen bytes at p that matters outside strings
// and comments.
unsigned codeByteMask(const unsigned char* p) {
    const auto is = [](__m128i v, char byte) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(byte)); };
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Setting bit 5 folds '[' onto '{' and ']' onto '}'; clearing bit 0
    // folds ')' onto '('.
    const __m128i curly = _mm_or_si128(v, _mm_set1_epi8(0x20));
    const __m128i round = _mm_and_si128(v, _mm_set1_epi8(~0x01));
    __m128i hit = _mm_or_si128(is(curly, '{'), is(curly, '}'));
    hit = _mm_or_si128(hit, is(round, '('));
    hit = _mm_or_si128(hit, _mm_or_si128(is(v, '"'), is(v, ';')));
    hit = _mm_or_si128(hit, _mm_or_si128(is(v, '\n'), is(v, static_cast<char>(MAGIC1BYTE))));
    return static_cast<unsigned>(_mm_movemask_epi8(hit));
}
#endif

// Up to `most` backslashes that end the bytes before `end`, from `begin` on.
std::int64_t backslashesBefore(const unsigned char* begin, const unsigned char* end,
                               std::int64_t most) {
    std::int64_t count = 0;
    while (count < most && end - count > begin && end[-count - 1] == '\\') {
        ++count;
    }
    return count;
}

}  // namespace

void CleanedTextScan::countRawQuote(const unsigned char* quote) {
    // The per-line check drops the four bytes \\\" before counting; the
    // backslashes may end an earlier part of the line.
    std::int64_t backslashes = backslashesBefore(m_partStart, quote, 3);
    if (backslashes < 3 && quote - backslashes == m_partStart) {
        backslashes += m_backslashesBefore;
    }
    m_lineQuotes += backslashes >= 3 ? 0 : 1;
}

void CleanedTextScan::feedLinePart(std::string_view part) {
    feed(part);
    const auto begin = reinterpret_cast<const unsigned char*>(part.data());
    const auto end = begin + part.size();
    const std::int64_t ending = backslashesBefore(begin, end, 3);
    m_backslashesBefore = ending == static_cast<std::int64_t>(part.size())
                              ? std::min<std::int64_t>(3, m_backslashesBefore + ending)
                              : ending;
}

std::int64_t CleanedTextScan::endLine() {
    const std::int64_t lineQuotes = m_lineQuotes;
    m_lineQuotes = 0;
    m_backslashesBefore = 0;
    // The line feed that ends the line, without a pass through feed().
    m_semicolonPending = false;
    switch (m_state) {
        case State::Code:
            ++m_counts.LINENUM;
            break;
        case State::Comment:
            ++m_counts.LINENUM;
            m_state = State::Code;
            break;
        case State::String:
        case State::StringInComment:
            break;
    }
    return lineQuotes;
}

void CleanedTextScan::feed(std::string_view code) {
    auto p = reinterpret_cast<const unsigned char*>(code.data());
    const auto end = p + code.size();
    m_partStart = p;
    if (m_semicolonPending && p < end) {
        m_semicolonPending = false;
        if (*p == ';') {
            m_state = State::Comment;
            ++p;
        }
    }
    while (p < end) {
        switch (m_state) {
            case State::Code:
                p = scanCode(p, end);
                break;
            case State::String:
                // Everything up to the closing quote goes; the quote stays.
                p = findByte(p, end, DQ);
                if (p < end) {
                    countRawQuote(p);
                    ++m_counts.DOUBLEQTNUM;
                    m_state = State::Code;
                    ++p;
                }
                break;
            case State::Comment:
                // A quote in a comment still opens a string, whose line feeds
                // then no longer end the comment.
                p = findQuoteOrLineFeed(p, end);
                if (p < end) {
                    if (*p == LF) {
                        ++m_counts.LINENUM;
                        m_state = State::Code;
                    } else {
                        countRawQuote(p);
                        m_state = State::StringInComment;
                    }
                    ++p;
                }
                break;
            case State::StringInComment:
                p = findByte(p, end, DQ);
                if (p < end) {
                    countRawQuote(p);
                    m_state = State::Comment;
                    ++p;
                }
                break;
        }
    }
}

bool CleanedTextScan::takeCodeByte(const unsigned char*& p, const unsigned char* end) {
    const unsigned char byte = *p++;
    const CodeByteEffect& effect = codeByteEffects[byte];
    if (!effect.mayLeaveCode) {
        m_counts.SQNUM += effect.square;
        m_counts.CURLYNUM += effect.curly;
        m_counts.ROUNDNUM += effect.round;
        m_counts.LINENUM += effect.lineFeed;
        // Where the first counter went below zero, whichever it was.
        if ((m_counts.SQNUM | m_counts.CURLYNUM | m_counts.ROUNDNUM) < 0 &&
            m_counts.NESTERRORLINE == -1) {
            m_counts.NESTERRORLINE = m_counts.LINENUM;
        }
        return false;
    }
    if (byte == DQ) {
        countRawQuote(p - 1);
        ++m_counts.DOUBLEQTNUM;
        m_state = State::String;
        return true;
    }
    if (byte == MAGIC1BYTE) {
        m_state = State::Comment;
        return true;
    }
    // A semicolon: a comment when the next byte is one too.
    if (p == end) {
        m_semicolonPending = true;
        return false;
    }
    if (*p == ';') {
        ++p;
        m_state = State::Comment;
        return true;
    }
    return false;
}

const unsigned char* CleanedTextScan::scanCode(const unsigned char* p, const unsigned char* end) {
#ifdef ZEL_HAVE_SSE2
    // Sixteen bytes at a time, visiting only those that matter.
    while (end - p >= 16) {
        const unsigned char* const block = p;
        for (unsigned mask = codeByteMask(block); mask != 0; mask &= mask - 1) {
            p = block + std::countr_zero(mask);
            if (takeCodeByte(p, end)) {
                return p;
            }
        }
        p = block + 16;
    }
#endif
    while (p < end) {
        p = skipPlainCode(p, end);
        if (p < end && takeCodeByte(p, end)) {
            return p;
        }
    }
    return p;
}

}  // namespace zelbrackets
