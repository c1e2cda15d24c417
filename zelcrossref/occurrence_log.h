// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "varint.h"

namespace zel::crossref {

// Pairs of numbers in the order they were added, a few bytes each, in blocks
// that are never moved or copied as the log grows.
class OccurrenceLog {
public:
    void add(std::uint64_t first, std::uint64_t second) {
        if (m_end - m_out < 2 * maxVarintSize) {
            startBlock();
        }
        m_out = putVarint(putVarint(m_out, first), second);
    }

    // Calls visit(first, second) for every pair, in order.
    template <class Visit>
    void forEach(Visit&& visit) const {
        for (std::size_t block = 0; block < m_blocks.size(); ++block) {
            const char* in = m_blocks[block].get();
            const char* const end = block + 1 < m_blocks.size() ? in + m_used[block] : m_out;
            while (in < end) {
                const std::uint64_t first = takeVarint(in);
                visit(first, takeVarint(in));
            }
        }
    }

private:
    static constexpr std::ptrdiff_t maxVarintSize = 10;
    static constexpr std::size_t blockSize = std::size_t{1} << 20;

    void startBlock() {
        if (!m_blocks.empty()) {
            m_used.push_back(static_cast<std::size_t>(m_out - m_blocks.back().get()));
        }
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(blockSize));
        m_out = m_blocks.back().get();
        m_end = m_out + blockSize;
    }

    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::vector<std::size_t> m_used;  // bytes used in each block but the last
    char* m_out = nullptr;
    char* m_end = nullptr;
};

}  // namespace zel::crossref
