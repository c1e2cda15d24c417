// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "entries/token_lines.h"

namespace zel::crossref {

// A hash of the token's bytes. A token table takes its slot from the low
// bits and a tag from the top ones.
std::uint64_t tokenHash(std::string_view token);

// One distinct token.
struct TokenEntry {
    std::uint64_t size;  // of the token's text
    TokenLines lines;
    std::uint64_t linesBytes;  // what the varints of its lines take
    char text[24];             // the token if it fits; else the address of the caller's bytes
};

// The distinct tokens (case counts) of a text, numbered in the order in which
// they first appear. A lookup goes through an open-addressing index of
// eight-byte slots, each with a few bits of the token's hash, to the entries,
// which lie side by side in number order: the table takes a third of the
// memory that slots holding the entries would, and more of it stays in the
// processor's caches.
class TokenTable {
public:
    // The number of `token` (not empty). A token not seen before gets the
    // next number and an entry zeroed but for its text. A token too long for
    // an entry is not copied: its bytes must stay in place while the table is
    // used.
    std::uint64_t numberOf(std::string_view token);

    TokenEntry& entry(std::uint64_t number) { return m_entries[number]; }
    // Every entry, in number order.
    const std::vector<TokenEntry>& entries() const { return m_entries; }
    std::uint64_t size() const { return m_entries.size(); }
    std::string_view tokenOf(const TokenEntry& entry) const;

private:
    // A slot is 0 while free; else the top bits of the token's hash above
    // its number + 1.
    static constexpr std::uint64_t numberBits = 48;
    static constexpr std::uint64_t numberMask = (std::uint64_t{1} << numberBits) - 1;

    std::size_t slotIndex(std::uint64_t hash) const {
        return static_cast<std::size_t>(hash) & (m_slots.size() - 1);
    }
    void add(std::string_view token);
    void grow();

    std::vector<std::uint64_t> m_slots;
    std::vector<TokenEntry> m_entries;
};

}  // namespace zel::crossref
