// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/numbered_text.h"

#include <bit>
#include <charconv>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define ZEL_HAVE_SSE2 1
#endif

namespace zel::crossref {
namespace {

bool isLineEnd(char byte) {
    return byte == '\r' || byte == '\n';
}

// Room for a line number, its two blanks and the CR LF of an empty line.
constexpr std::ptrdiff_t numberingRoom = 20 + 2 + 2;
static_assert(NumberedLinesMaker::minCapacity > numberingRoom);

}  // namespace

char* NumberedLinesMaker::copyLine(char* out, const char* outEnd) {
    const char* const bytes = m_bytes.data();
    const char* in = bytes + m_next;
    const char* const inEnd = bytes + m_bytes.size();
#ifdef ZEL_HAVE_SSE2
    // Sixteen bytes at a time are copied whole, and counted only as far as
    // the line goes.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (inEnd - in >= 16 && outEnd - out >= 16) {
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), sixteen);
        const auto lineEnds = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(sixteen, cr), _mm_cmpeq_epi8(sixteen, lf))));
        if (lineEnds != 0) {
            const int inLine = std::countr_zero(lineEnds);
            m_next = static_cast<std::size_t>(in + inLine - bytes);
            return out + inLine;
        }
        in += 16;
        out += 16;
    }
#endif
    while (in < inEnd && out < outEnd && !isLineEnd(*in)) {
        *out++ = *in++;
    }
    m_next = static_cast<std::size_t>(in - bytes);
    return out;
}

std::size_t NumberedLinesMaker::fill(char* out, std::size_t capacity) {
    char* const begin = out;
    const char* const end = out + capacity;
    for (;;) {
        if (!m_inLine) {
            if (m_next == m_bytes.size() || end - out < numberingRoom) {
                break;
            }
            out = std::to_chars(out, out + 20, ++m_lineNumber).ptr;
            *out++ = ' ';
            *out++ = ' ';
            m_inLine = true;
        }
        out = copyLine(out, end - 2);
        const bool atEnd = m_next == m_bytes.size();
        if (!atEnd && !isLineEnd(m_bytes[m_next])) {
            break;  // the buffer is full; the line goes on in the next
        }
        if (!atEnd) {
            const bool crLf = m_bytes[m_next] == '\r' && m_next + 1 < m_bytes.size() &&
                              m_bytes[m_next + 1] == '\n';
            m_next += crLf ? 2 : 1;
        }
        *out++ = '\r';
        *out++ = '\n';
        m_inLine = false;
    }
    return static_cast<std::size_t>(out - begin);
}

}  // namespace zel::crossref
