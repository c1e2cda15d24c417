// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zel::crossref {

// The rank of every byte in the token order: a bijection from bytes to 0..255.
const std::array<std::uint8_t, 256>& tokenWeights();

inline std::uint8_t tokenWeight(char byte) {
    return tokenWeights()[static_cast<unsigned char>(byte)];
}

// Whether `a` comes before `b` in the cross-reference: the weights of the first
// differing byte decide; a token that begins the other comes first.
bool tokenLess(std::string_view a, std::string_view b);

// The weights of the eight bytes of `token` from `from` on, most significant
// first and zero-padded. Sorting by these first and by tokenLess on a tie
// gives the token order, with far fewer byte-by-byte comparisons.
std::uint64_t tokenOrderPrefix(std::string_view token, std::size_t from = 0);

}  // namespace zel::crossref
