// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

namespace zel::crossref {

// Gathers many small pieces into large chunks before handing them on, so the
// receiver is called about once per chunk; a large piece goes on whole.
class ChunkedOutput {
public:
    using Receiver = std::function<void(std::string_view)>;
    static constexpr std::size_t defaultChunkSize = std::size_t{1} << 20;

    explicit ChunkedOutput(Receiver receiver, std::size_t chunkSize = defaultChunkSize);

    // Inline for the usual piece that fits: the numbered copy hands on three
    // pieces a line.
    void operator()(std::string_view piece) {
        if (piece.size() <= m_chunkSize - m_used) {
            std::memcpy(m_chunk.get() + m_used, piece.data(), piece.size());
            m_used += piece.size();
        } else {
            takeBeyondChunk(piece);
        }
    }
    // Hands on what is gathered; call it before the receiver's work ends.
    void flush();

private:
    void takeBeyondChunk(std::string_view piece);

    Receiver m_receiver;
    std::size_t m_chunkSize;
    std::unique_ptr<char[]> m_chunk;
    std::size_t m_used = 0;
};

}  // namespace zel::crossref
