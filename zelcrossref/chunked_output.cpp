// SPDX-License-Identifier: GPL-3.0-or-later
#include "chunked_output.h"

#include <utility>

namespace zel::crossref {

ChunkedOutput::ChunkedOutput(Receiver receiver, std::size_t chunkSize)
    : m_receiver(std::move(receiver)), m_chunkSize(chunkSize) {
    m_chunk.reserve(chunkSize);
}

void ChunkedOutput::operator()(std::string_view piece) {
    if (m_chunk.size() + piece.size() > m_chunkSize) {
        flush();
    }
    if (piece.size() >= m_chunkSize) {
        m_receiver(piece);
    } else {
        m_chunk.append(piece);
    }
}

void ChunkedOutput::flush() {
    if (!m_chunk.empty()) {
        m_receiver(m_chunk);
        m_chunk.clear();
    }
}

}  // namespace zel::crossref
