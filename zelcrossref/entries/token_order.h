// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zel::crossref {

// The token order, lowest first. Every byte gets a weight, each of 0 to 255
// once:
//   control bytes 0-31 and 127, in byte order;
//   the apostrophe; the blank; the double quote;
//   the other ASCII punctuation and symbols, in byte order;
//   the full stop; the question mark; the digits 0-9;
//   the letters, each lower-case letter directly before its capital: a A b B ... z Z;
//   the bytes 128-255, in byte order.
// Only the apostrophe, blank, double quote, full stop, question mark, digits and
// letters can differ first between words, numbers and strings; the rest occur
// only inside strings, and their place here is our choice.
// Bytes from 128 up rank after every ASCII byte and among themselves in byte
// order. For valid UTF-8 that is the same as comparing the whole character that
// holds the first differing byte by its code point, after all of ASCII: UTF-8
// byte order is code-point order, and two characters that differ first in a
// continuation byte share their lead byte, so the first differing byte always
// lies inside the two characters being compared.
inline constexpr std::array<std::uint8_t, 256> tokenWeights = [] {
    std::array<std::uint8_t, 256> weights{};
    unsigned next = 0;
    const auto rankNext = [&](unsigned byte) { weights[byte] = static_cast<std::uint8_t>(next++); };
    for (unsigned byte = 0; byte < 32; ++byte) {
        rankNext(byte);
    }
    rankNext(127);
    rankNext('\'');
    rankNext(' ');
    rankNext('"');
    for (char symbol : std::string_view("!#$%&()*+,-/:;<=>@[\\]^_`{|}~")) {
        rankNext(static_cast<unsigned char>(symbol));
    }
    rankNext('.');
    rankNext('?');
    for (unsigned digit = '0'; digit <= '9'; ++digit) {
        rankNext(digit);
    }
    for (unsigned letter = 'a'; letter <= 'z'; ++letter) {
        rankNext(letter);
        rankNext(letter - 'a' + 'A');
    }
    for (unsigned byte = 128; byte < 256; ++byte) {
        rankNext(byte);
    }
    return weights;
}();

inline std::uint8_t tokenWeight(char byte) {
    return tokenWeights[static_cast<unsigned char>(byte)];
}

// Whether `a` comes before `b` in the cross-reference: the weights of the first
// differing byte decide; a token that begins the other comes first.
bool tokenLess(std::string_view a, std::string_view b);

// The weights of the eight bytes of `token` from `from` on, most significant
// first and zero-padded. Sorting by these first and by tokenLess on a tie
// gives the token order, with far fewer byte-by-byte comparisons.
std::uint64_t tokenOrderPrefix(std::string_view token, std::size_t from = 0);

}  // namespace zel::crossref
