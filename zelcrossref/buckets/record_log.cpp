// SPDX-License-Identifier: GPL-3.0-or-later
#include "buckets/record_log.h"

namespace zel::crossref {

void RecordLog::startBlock(std::size_t minSize) {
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

}  // namespace zel::crossref
