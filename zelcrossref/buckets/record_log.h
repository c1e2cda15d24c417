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

    // Calls read(begin, end) for the used part of every block, in order, and
    // frees each block once it has been read, so what was read is gone by
    // the time the reader has written what it makes of it. When read()
    // returns true, the block holds bytes still in use after it: it is kept
    // until a later block says the same, or to the end. The log is empty
    // afterwards.
    template <class Read>
    void drainBlocks(Read&& read) {
        RecordLog log(std::move(*this));
        std::unique_ptr<char[]> kept;
        for (std::size_t i = 0; i < log.m_blocks.size(); ++i) {
            const char* begin = log.m_blocks[i].bytes.get();
            if (read(begin,
                     i + 1 < log.m_blocks.size() ? begin + log.m_blocks[i].used : log.m_out)) {
                kept = std::move(log.m_blocks[i].bytes);
            } else {
                log.m_blocks[i].bytes.reset();
            }
        }
    }

    class Reader;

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

    // Out of line: once a block, and the usual record stays small enough to
    // be written in place.
    void startBlock(std::size_t minSize);

    // What each record needs first.
    char* m_out = nullptr;
    char* m_end = nullptr;
    std::vector<Block> m_blocks;
    std::uint64_t m_sizeOfFullBlocks = 0;
};

// Takes the records of a log back in order, one at a time, and frees each
// block once it has been passed.
class RecordLog::Reader {
public:
    explicit Reader(RecordLog&& log) : m_log(std::move(log)) {}

    // Where the next record starts, of which there must be one: read it and
    // pass its end to passed().
    const char* next() {
        while (m_in == m_end) {
            enterNextBlock();
        }
        return m_in;
    }
    void passed(const char* end) { m_in = end; }

private:
    void enterNextBlock() {
        if (m_block > 0) {
            m_log.m_blocks[m_block - 1].bytes.reset();
        }
        const Block& block = m_log.m_blocks[m_block++];
        m_in = block.bytes.get();
        m_end = m_block < m_log.m_blocks.size() ? m_in + block.used : m_log.m_out;
    }

    RecordLog m_log;
    std::size_t m_block = 0;  // of the block after the one read
    const char* m_in = nullptr;
    const char* m_end = nullptr;
};

}  // namespace zel::crossref
