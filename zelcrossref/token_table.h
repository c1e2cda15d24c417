// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zel::crossref {

// One distinct token: a slot of the table, one cache line.
struct TokenEntry {
    std::uint64_t hash;
    std::uint64_t size;       // of the token's text; 0: the slot is free
    std::uint64_t number;     // 0, 1, 2 ... in the order of first appearance
    std::uint64_t lastLine;   // of the latest occurrence; 0 before the first
    std::uint64_t stepBytes;  // what the encoded steps between its lines take
    char text[24];            // the token if it fits; else the address of the caller's bytes
};

// The distinct tokens (case counts) of a text, in an open-addressing table
// whose slots hold everything a lookup needs, short tokens included: a lookup
// mostly touches one cache line.
class TokenTable {
public:
    // The entry of `token` (not empty), new and zeroed but for its key and
    // number if the token was not seen before. Valid until the next call. A
    // token too long for a slot is not copied: its bytes must stay in place
    // while the table is used.
    TokenEntry& entryFor(std::string_view token);

    std::uint64_t size() const { return m_count; }
    std::string_view tokenOf(const TokenEntry& entry) const;

    // Calls visit(entry) for every entry, in no particular order.
    template <class Visit>
    void forEach(Visit&& visit) const {
        for (const TokenEntry& entry : m_slots) {
            if (entry.size != 0) {
                visit(entry);
            }
        }
    }

private:
    std::size_t slotIndex(std::uint64_t hash) const {
        return static_cast<std::size_t>(hash) & (m_slots.size() - 1);
    }
    void fill(TokenEntry& entry, std::string_view token, std::uint64_t hash);
    void grow();

    std::vector<TokenEntry> m_slots;
    std::uint64_t m_count = 0;
};

}  // namespace zel::crossref
