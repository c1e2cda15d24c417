// SPDX-License-Identifier: GPL-3.0-or-later
#include "chunked_output.h"

#include <utility>

namespace zel::crossref {

ChunkedOutput::ChunkedOutput(Receiver receiver, std::size_t chunkSize)
    : m_receiver(std::move(receiver)),
      m_chunkSize(chunkSize),
      m_chunk(std::make_unique_for_overwrite<char[]>(chunkSize)) {}

void ChunkedOutput::takeBeyondChunk(std::string_view piece) {
    flush();
    if (piece.size() >= m_chunkSize) {
        m_receiver(piece);
    } else {
        std::memcpy(m_chunk.get(), piece.data(), piece.size());
        m_used = piece.size();
    }
}

void ChunkedOutput::flush() {
    if (m_used != 0) {
        m_receiver(std::string_view(m_chunk.get(), m_used));
        m_used = 0;
    }
}

}  // namespace zel::crossref
