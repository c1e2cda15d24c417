// SPDX-License-Identifier: GPL-3.0-or-later
#include "cleaned_text_scan.h"

#include <array>
#include <bit>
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

// Bytes that mean something outside strings and comments; all others are
// skipped in a tight loop.
constexpr std::array<bool, 256> codeBytes = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : {DQ, LF, MAGIC1BYTE, static_cast<unsigned char>(';'),
                            static_cast<unsigned char>('['), static_cast<unsigned char>(']'),
                            static_cast<unsigned char>('{'), static_cast<unsigned char>('}'),
                            static_cast<unsigned char>('('), static_cast<unsigned char>(')')}) {
        table[c] = true;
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
const unsigned char* skipPlainCodeByteWise(const unsigned char* p, const unsigned char* end) {
    while (p < end && !codeBytes[*p]) {
        ++p;
    }
    return p;
}

#ifdef ZEL_HAVE_SSE2
// Sixteen bytes at a time: most of a program is plain code.
const unsigned char* skipPlainCode(const unsigned char* p, const unsigned char* end) {
    const auto is = [](__m128i v, char byte) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(byte)); };
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Setting bit 5 folds '[' onto '{' and ']' onto '}'; clearing bit 0
        // folds ')' onto '('.
        const __m128i curly = _mm_or_si128(v, _mm_set1_epi8(0x20));
        const __m128i round = _mm_and_si128(v, _mm_set1_epi8(~0x01));
        __m128i hit = _mm_or_si128(is(curly, '{'), is(curly, '}'));
        hit = _mm_or_si128(hit, is(round, '('));
        hit = _mm_or_si128(hit, _mm_or_si128(is(v, '"'), is(v, ';')));
        hit = _mm_or_si128(hit, _mm_or_si128(is(v, '\n'), is(v, static_cast<char>(MAGIC1BYTE))));
        if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hit)); mask != 0) {
            return p + std::countr_zero(mask);
        }
        p += 16;
    }
    return skipPlainCodeByteWise(p, end);
}
#else
const unsigned char* skipPlainCode(const unsigned char* p, const unsigned char* end) {
    return skipPlainCodeByteWise(p, end);
}
#endif

}  // namespace

void CleanedTextScan::COUNTBRACK(std::int64_t& COUNTER, int INCREM) {
    COUNTER += INCREM;
    if (COUNTER < 0 && m_counts.NESTERRORLINE == -1) {
        m_counts.NESTERRORLINE = m_counts.LINENUM;
    }
}

void CleanedTextScan::countRawQuote(const unsigned char* quote) {
    // The per-line check drops the four bytes \\\" before counting.
    const bool escaped =
        quote - m_lineStart >= 3 && quote[-1] == '\\' && quote[-2] == '\\' && quote[-3] == '\\';
    m_lineQuotes += escaped ? 0 : 1;
}

std::int64_t CleanedTextScan::feedLine(std::string_view line) {
    m_lineQuotes = 0;
    feed(line);
    // The line feed that ends the line, without a second pass through feed().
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
    return m_lineQuotes;
}

void CleanedTextScan::feed(std::string_view code) {
    auto p = reinterpret_cast<const unsigned char*>(code.data());
    const auto end = p + code.size();
    m_lineStart = p;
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

const unsigned char* CleanedTextScan::scanCode(const unsigned char* p, const unsigned char* end) {
    while (p < end) {
        p = skipPlainCode(p, end);
        if (p == end) {
            break;
        }
        switch (*p++) {
            case DQ:
                countRawQuote(p - 1);
                ++m_counts.DOUBLEQTNUM;
                m_state = State::String;
                return p;
            case MAGIC1BYTE:
                m_state = State::Comment;
                return p;
            case ';':
                if (p == end) {
                    m_semicolonPending = true;
                } else if (*p == ';') {
                    m_state = State::Comment;
                    return p + 1;
                }
                break;
            case LF:
                ++m_counts.LINENUM;
                break;
            case '[':
                COUNTBRACK(m_counts.SQNUM, +1);
                break;
            case ']':
                COUNTBRACK(m_counts.SQNUM, -1);
                break;
            case '{':
                COUNTBRACK(m_counts.CURLYNUM, +1);
                break;
            case '}':
                COUNTBRACK(m_counts.CURLYNUM, -1);
                break;
            case '(':
                COUNTBRACK(m_counts.ROUNDNUM, +1);
                break;
            case ')':
                COUNTBRACK(m_counts.ROUNDNUM, -1);
                break;
            default:
                break;
        }
    }
    return p;
}

}  // namespace zelbrackets
