// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zel::crossref {

inline std::uint64_t load64(const char* p) {
    std::uint64_t value;
    std::memcpy(&value, p, 8);
    return value;
}

inline std::uint64_t load32(const char* p) {
    std::uint32_t value;
    std::memcpy(&value, p, 4);
    return value;
}

// Whether the `size` bytes at `a` and `b` are the same. Most tokens are
// short: they are compared a word at a time in place, the last word
// overlapping the one before, rather than through a call to memcmp.
inline bool sameTokenBytes(const char* a, const char* b, std::size_t size) {
    if (size >= 8) {
        for (std::size_t at = 0; at + 8 < size; at += 8) {
            if (load64(a + at) != load64(b + at)) {
                return false;
            }
        }
        return load64(a + size - 8) == load64(b + size - 8);
    }
    if (size >= 4) {
        return load32(a) == load32(b) && load32(a + size - 4) == load32(b + size - 4);
    }
    for (std::size_t i = 0; i < size; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

inline bool sameTokens(std::string_view a, std::string_view b) {
    return a.size() == b.size() && sameTokenBytes(a.data(), b.data(), a.size());
}

}  // namespace zel::crossref
