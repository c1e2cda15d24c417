// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace zel::crossref {

// Gathers many small pieces into large chunks before handing them on, so the
// receiver is called about once per chunk; a large piece goes on whole.
class ChunkedOutput {
public:
    using Receiver = std::function<void(std::string_view)>;
    static constexpr std::size_t defaultChunkSize = std::size_t{1} << 20;

    explicit ChunkedOutput(Receiver receiver, std::size_t chunkSize = defaultChunkSize);

    void operator()(std::string_view piece);
    // Hands on what is gathered; call it before the receiver's work ends.
    void flush();

private:
    Receiver m_receiver;
    std::size_t m_chunkSize;
    std::string m_chunk;
};

}  // namespace zel::crossref
