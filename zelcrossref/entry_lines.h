// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "occurrence_bucket.h"

namespace zel::crossref {

// Bytes that are written once after they are allocated: unlike a string's,
// they are not zeroed first, which for the entry lines of a large file would
// cost a pass over memory that is about to be overwritten anyway.
class TextPiece {
public:
    explicit TextPiece(std::size_t size)
        : m_bytes(std::make_unique_for_overwrite<char[]>(size)), m_size(size) {}

    char* data() { return m_bytes.get(); }
    std::string_view view() const { return std::string_view(m_bytes.get(), m_size); }

private:
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_size;
};

// The entry lines of the tokens in `occurrences`, in token order, each
// followed by CR LF; nothing when they hold more than `maxTokens` distinct
// tokens. An entry line is the token, "  :  ", the number of the first line it
// occurs on and a blank, then ", " and the number of each further occurrence:
// 'a  :  2 , 3, 3'.
std::optional<TextPiece> entryLinesOf(const OccurrenceBucket& occurrences, std::uint64_t maxTokens);

}  // namespace zel::crossref
