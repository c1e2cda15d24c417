// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace zel::crossref {

// Records of a few bytes each, appended and read back in order, in blocks
// that are never moved or copied as the log grows; blocks start small and
// double up to a limit. A record never spans two blocks.
class RecordLog {
public:
    RecordLog() = default;
    // A log moved from is empty, not left writing into blocks it gave away.
    RecordLog(RecordLog&& other) noexcept { swap(other); }
    RecordLog& operator=(RecordLog&& other) noexcept {
        RecordLog(std::move(other)).swap(*this);
        return *this;
    }

    // Room for a record of at most `maxSize` bytes: write it from the pointer
    // returned and pass its end to commit().
    char* reserve(std::size_t maxSize) {
        if (static_cast<std::size_t>(m_end - m_out) < maxSize) {
            startBlock(maxSize);
        }
        return m_out;
    }
    void commit(char* end) { m_out = end; }

    bool empty() const { return m_blocks.empty(); }
    // The bytes the records take.
    std::uint64_t size() const { return m_sizeOfFullBlocks + usedInLastBlock(); }

    // Calls read(begin, end) for the used part of every block, in order, as
    // long as it returns true; returns whether all blocks were read.
    template <class Read>
    bool readBlocksWhile(Read&& read) const {
        for (std::size_t i = 0; i < m_blocks.size(); ++i) {
            const char* begin = m_blocks[i].bytes.get();
            if (!read(begin, i + 1 < m_blocks.size() ? begin + m_blocks[i].used : m_out)) {
                return false;
            }
        }
        return true;
    }

private:
    void swap(RecordLog& other) noexcept {
        m_blocks.swap(other.m_blocks);
        std::swap(m_sizeOfFullBlocks, other.m_sizeOfFullBlocks);
        std::swap(m_out, other.m_out);
        std::swap(m_end, other.m_end);
    }

    static constexpr std::size_t firstBlockSize = 256;
    static constexpr std::size_t largestBlockSize = std::size_t{64} << 10;

    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t used = 0;
    };

    std::size_t usedInLastBlock() const {
        return m_blocks.empty() ? 0 : static_cast<std::size_t>(m_out - m_blocks.back().bytes.get());
    }

    void startBlock(std::size_t minSize) {
        if (!m_blocks.empty()) {
            m_blocks.back().used = usedInLastBlock();
            m_sizeOfFullBlocks += m_blocks.back().used;
        }
        const std::size_t usual =
            m_blocks.empty()
                ? firstBlockSize
                : std::min(2 * static_cast<std::size_t>(m_end - m_blocks.back().bytes.get()),
                           largestBlockSize);
        const std::size_t size = std::max(usual, minSize);
        m_blocks.push_back({std::make_unique_for_overwrite<char[]>(size), 0});
        m_out = m_blocks.back().bytes.get();
        m_end = m_out + size;
    }

    std::vector<Block> m_blocks;
    std::uint64_t m_sizeOfFullBlocks = 0;
    char* m_out = nullptr;
    char* m_end = nullptr;
};

}  // namespace zel::crossref
