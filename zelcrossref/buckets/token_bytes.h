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

// Of a token of up to eight bytes, its bytes in a word, which with its size
// tell it from every other token; of a longer token, its first eight bytes.
// Loads that stay inside the token, without a loop over single bytes.
inline std::uint64_t tokenKey(std::string_view token) {
    const char* p = token.data();
    const std::size_t size = token.size();
    if (size >= 8) {
        return load64(p);
    }
    if (size >= 4) {
        return load32(p) | load32(p + size - 4) << 32;
    }
    if (size == 0) {
        return 0;
    }
    return std::uint64_t{static_cast<unsigned char>(p[0])} |
           std::uint64_t{static_cast<unsigned char>(p[size / 2])} << 8 |
           std::uint64_t{static_cast<unsigned char>(p[size - 1])} << 16;
}

inline bool sameTokens(std::string_view a, std::string_view b) {
    return a.size() == b.size() && sameTokenBytes(a.data(), b.data(), a.size());
}

}  // namespace zel::crossref
