// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace zel::crossref {

// Unsigned numbers seven bits to a byte, low bits first; every byte but the
// last has its top bit set. Small numbers take one byte.

inline constexpr std::size_t maxVarintSize = 10;

inline std::size_t varintSize(std::uint64_t value) {
    std::size_t size = 1;
    for (; value >= 0x80; value >>= 7) {
        ++size;
    }
    return size;
}

inline char* putVarint(char* out, std::uint64_t value) {
    for (; value >= 0x80; value >>= 7) {
        *out++ = static_cast<char>(0x80 | (value & 0x7f));
    }
    *out++ = static_cast<char>(value);
    return out;
}

// The same as putVarint, with room for two bytes whatever the value: for one
// below 2^14, without a branch on how many it takes.
inline char* putSmallVarint(char* out, std::uint64_t value) {
    if (value >= (std::uint64_t{1} << 14)) {
        return putVarint(out, value);
    }
    const bool twoBytes = value >= 0x80;
    out[0] = static_cast<char>((value & 0x7f) | (twoBytes ? 0x80u : 0u));
    out[1] = static_cast<char>(value >> 7);
    return out + 1 + (twoBytes ? 1 : 0);
}

inline std::uint64_t takeVarint(const char*& in) {
    if (static_cast<unsigned char>(*in) < 0x80) {
        return static_cast<unsigned char>(*in++);
    }
    std::uint64_t value = 0;
    for (unsigned shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*in++);
        value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
        if (byte < 0x80) {
            return value;
        }
    }
}

}  // namespace zel::crossref
