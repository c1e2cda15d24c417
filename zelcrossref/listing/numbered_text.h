// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "byte_buffer.h"
#include "source_text.h"

namespace zel::crossref {

// Makes the numbered copy of the source a buffer at a time: for every line,
// its number from 1, two blanks, the line and CR LF. Each line is copied in
// the same pass that looks for its end.
class NumberedLinesMaker {
public:
    explicit NumberedLinesMaker(std::string_view fileBytes) : m_bytes(fileBytes) {}

    // Writes the next part of the numbered copy into `out`, which holds
    // `capacity` bytes, at least minCapacity; returns the bytes written, 0
    // once all are.
    std::size_t fill(char* out, std::size_t capacity);

    static constexpr std::size_t minCapacity = 256;

private:
    // Copies bytes of the current line into `out`, up to its end or `outEnd`.
    char* copyLine(char* out, const char* outEnd);

    std::string_view m_bytes;
    std::size_t m_next = 0;  // in m_bytes
    std::uint64_t m_lineNumber = 0;
    bool m_inLine = false;  // the current line's number is written, its end is not
};

// The numbered copy of the source in the listing.
class NumberedText {
public:
    NumberedText() = default;
    explicit NumberedText(SourceLines SOURCELINES) : m_lines(SOURCELINES) {}

    // Hands the text to out(piece), piece by piece.
    template <class Out>
    void writeTo(Out&& out) const {
        NumberedLinesMaker maker(m_lines.fileBytes());
        ByteBuffer buffer(pieceSize);
        while (const std::size_t size = maker.fill(buffer.data(), buffer.size())) {
            out(std::string_view(buffer.data(), size));
        }
    }

private:
    // Small enough to stay in the processor's cache until it is passed on.
    static constexpr std::size_t pieceSize = std::size_t{64} << 10;

    SourceLines m_lines;
};

}  // namespace zel::crossref
