// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace zel::crossref {

// The lines on which a token occurs, as unsigned numbers (which its entry's
// record holds as varints): the first line, then in order, for each further
// line the step to it, and for further occurrences on a line how many. Each
// number after the first is
//   even, not 0: twice the step to the next line;
//   odd: twice the number of further occurrences on the line, less one;
//   0: the step to the next line follows, too large to be doubled.
// So a token that occurs again and again on one line takes a few bytes.
class TokenLines {
public:
    static constexpr std::uint64_t largestDoubledStep = ~std::uint64_t{0} / 2;

    // `count` occurrences on `line`, which counts from 1 and is never less
    // than the line given before: the numbers that are due go to
    // put(number). The further occurrences on a line are counted until the
    // line is left, or end().
    template <class Put>
    void add(std::uint64_t line, std::uint64_t count, Put&& put) {
        if (line == m_lastLine) {
            m_sameLine += count;
            return;
        }
        if (m_lastLine == 0) {
            put(line);
        } else {
            endLine(put);
            const std::uint64_t step = line - m_lastLine;
            if (step > largestDoubledStep) {
                put(0);
                put(step);
            } else {
                put(2 * step);
            }
        }
        m_lastLine = line;
        m_sameLine = count - 1;
    }

    // Puts what is still due.
    template <class Put>
    void end(Put&& put) {
        endLine(put);
    }

private:
    template <class Put>
    void endLine(Put& put) {
        if (m_sameLine > 0) {
            put(2 * m_sameLine - 1);
            m_sameLine = 0;
        }
    }

    std::uint64_t m_lastLine = 0;  // 0 before the first
    std::uint64_t m_sameLine = 0;  // further occurrences on m_lastLine not yet put
};

}  // namespace zel::crossref
