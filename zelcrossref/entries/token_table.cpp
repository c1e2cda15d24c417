// SPDX-License-Identifier: GPL-3.0-or-later
#include "entries/token_table.h"

#include <algorithm>
#include <cstring>

#include "buckets/token_bytes.h"

namespace zel::crossref {
namespace {

constexpr std::uint64_t multiplier1 = 0x9e3779b97f4a7c15ULL;
constexpr std::uint64_t multiplier2 = 0xc2b2ae3d27d4eb4fULL;

std::uint64_t finish(std::uint64_t value) {
    value ^= value >> 33;
    value *= multiplier1;
    value ^= value >> 29;
    value *= multiplier2;
    value ^= value >> 32;
    return value;
}

std::uint64_t combine(std::uint64_t hash, std::uint64_t a, std::uint64_t b) {
    return (hash ^ (a * multiplier1)) * multiplier2 + (b ^ (b >> 29));
}

}  // namespace

std::uint64_t tokenHash(std::string_view token) {
    // Overlapping loads that stay inside the token read it in a few steps
    // whatever its length, without a loop over single bytes.
    const char* p = token.data();
    const std::size_t size = token.size();
    std::uint64_t hash = size * multiplier2;
    if (size >= 8) {
        std::size_t at = 0;
        for (; size - at > 16; at += 16) {
            hash = combine(hash, load64(p + at), load64(p + at + 8));
        }
        const std::size_t lastPair = size < 16 ? 0 : size - 16;
        return finish(combine(hash, load64(p + lastPair), load64(p + size - 8)));
    }
    if (size >= 4) {
        return finish(combine(hash, load32(p), load32(p + size - 4)));
    }
    if (size > 0) {
        const std::uint64_t bytes = (std::uint64_t{static_cast<unsigned char>(p[0])} << 16) |
                                    (std::uint64_t{static_cast<unsigned char>(p[size / 2])} << 8) |
                                    std::uint64_t{static_cast<unsigned char>(p[size - 1])};
        return finish(combine(hash, bytes, 0));
    }
    return finish(hash);
}

std::string_view TokenTable::tokenOf(const TokenEntry& entry) const {
    const auto size = static_cast<std::size_t>(entry.size);
    if (size <= sizeof entry.text) {
        return std::string_view(entry.text, size);
    }
    const char* bytes;
    std::memcpy(&bytes, entry.text, sizeof bytes);
    return std::string_view(bytes, size);
}

std::uint64_t TokenTable::numberOf(std::string_view token) {
    const std::uint64_t hash = tokenHash(token);
    if (2 * (m_entries.size() + 1) > m_slots.size()) {
        grow();
    }
    const std::uint64_t tag = hash & ~numberMask;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = slotIndex(hash);; at = (at + 1) & mask) {
        const std::uint64_t slot = m_slots[at];
        if (slot == 0) {
            m_slots[at] = tag | (m_entries.size() + 1);
            add(token);
            return m_entries.size() - 1;
        }
        if ((slot & ~numberMask) == tag) {
            const std::uint64_t number = (slot & numberMask) - 1;
            const TokenEntry& entry = m_entries[number];
            if (entry.size == token.size() &&
                sameTokenBytes(tokenOf(entry).data(), token.data(), token.size())) {
                return number;
            }
        }
    }
}

void TokenTable::add(std::string_view token) {
    TokenEntry& entry = m_entries.emplace_back(TokenEntry{token.size(), {}, 0, {}});
    if (token.size() <= sizeof entry.text) {
        std::memcpy(entry.text, token.data(), token.size());
        return;
    }
    const char* bytes = token.data();
    std::memcpy(entry.text, &bytes, sizeof bytes);
}

void TokenTable::grow() {
    m_slots.assign(std::max<std::size_t>(1024, 2 * m_slots.size()), 0);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t number = 0; number < m_entries.size(); ++number) {
        const std::uint64_t hash = tokenHash(tokenOf(m_entries[number]));
        std::size_t at = slotIndex(hash);
        while (m_slots[at] != 0) {
            at = (at + 1) & mask;
        }
        m_slots[at] = (hash & ~numberMask) | (number + 1);
    }
}

}  // namespace zel::crossref
