// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "entries/token_order.h"
#include "reference_crossref.h"

namespace {

using zel::crossref::tokenLess;
using zel::crossref::tokenOrderPrefix;

// Tokens that must come in exactly this order.
using Ordered = std::vector<std::string>;

// Each parameter is a strictly rising list: no token may come twice, since neighbours are checked
// to be less than one another.
class TokenOrder : public ::testing::TestWithParam<Ordered> {};

TEST_P(TokenOrder, SortsTheTokensAsListed) {
    const Ordered& expected = GetParam();
    Ordered shuffled = expected;
    std::reverse(shuffled.begin(), shuffled.end());
    // A fixed seed keeps the starting order the same from run to run with one standard library.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    std::sort(shuffled.begin(), shuffled.end(), tokenLess);
    // With no two tokens equal, there is just one sorted order to compare with.
    EXPECT_EQ(shuffled, expected);
    // Neighbours are also compared directly and both ways round, so a wrong answer shows which
    // pair it belongs to. Writing i + 1 < size, not i < size - 1, keeps an empty list from
    // wrapping round to a huge unsigned bound.
    for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
        EXPECT_TRUE(tokenLess(expected[i], expected[i + 1]))
            << expected[i] << " < " << expected[i + 1];
        EXPECT_FALSE(tokenLess(expected[i + 1], expected[i])) << expected[i + 1];
    }
}

// The first byte that differs decides by its weight, before length counts: "prints" comes before
// "Print" because p weighs less than P, and "1.5" before "15" because the full stop weighs less
// than 5. Length matters only when one token is the beginning of the other.
INSTANTIATE_TEST_SUITE_P(Rules, TokenOrder,
                         ::testing::Values(
                             // Eight tokens of every kind that can come first.
                             Ordered{"'x", "\"s\"", ".5", "?a", "9", "a", "A", "b"},
                             // A lower-case first letter before its capital, whatever follows.
                             Ordered{"print", "prints", "Print"},
                             // A prefix first; the full stop before the digits.
                             Ordered{"1", "1.5", "15", "2"},
                             // Strings, then numbers, then words.
                             Ordered{"\"done\"", "\"sum:\"", "1.5", "2", "a", "add", "b", "numbers",
                                     "print", "Print", "two"},
                             // Every class of byte in its place: control bytes, DEL, apostrophe,
                             // blank, double quote, other symbols by byte, full stop, question
                             // mark, digits, letters a A .. z Z, then the bytes from 128 up.
                             Ordered{std::string(1, '\0'),
                                     "\t",
                                     "\x1f",
                                     "\x7f",
                                     "'",
                                     " ",
                                     "\"",
                                     "!",
                                     "#",
                                     "/",
                                     ":",
                                     "@",
                                     "[",
                                     "_",
                                     "`",
                                     "{",
                                     "~",
                                     ".",
                                     "?",
                                     "0",
                                     "9",
                                     "a",
                                     "A",
                                     "m",
                                     "M",
                                     "z",
                                     "Z",
                                     "\x80",
                                     "\xc3",
                                     "\xff"},
                             // Characters outside ASCII come after all of ASCII, by code point.
                             Ordered{"z", "Z", "\xc3\xa9" /* é */, "\xc3\xbc" /* ü */,
                                     "\xe2\x82\xac" /* € */, "\xf0\x9f\x98\x80" /* 😀 */},
                             Ordered{"caf", "cafe", "caf\xc3\xa9", "caf\xc3\xa9s", "caf\xc3\xbc"}));

TEST(TokenOrderRanks, EveryByteHasItsOwnWeightAsTheRulesSay) {
    const auto& weights = zel::crossref::tokenWeights;
    // Holds for each weight the byte that has it, or -1 while none does. 256 bytes on 256 places
    // without a clash means that every weight is used exactly once, so two different bytes can
    // never compare as equal.
    std::vector<int> byWeight(256, -1);
    for (int byte = 0; byte < 256; ++byte) {
        const int weight = weights[static_cast<std::size_t>(byte)];
        EXPECT_EQ(byWeight[static_cast<std::size_t>(weight)], -1)
            << "weight " << weight << " twice";
        byWeight[static_cast<std::size_t>(weight)] = byte;
        EXPECT_EQ(weight, zelref::tokenRank(static_cast<unsigned char>(byte))) << "byte " << byte;
    }
}

// A code point order for valid UTF-8: ASCII by its rank, every other
// character after all of ASCII, by code point.
std::vector<long> codePointKeys(const std::string& text) {
    // Relies on valid UTF-8: a stray continuation byte would be taken for the lead of a two-byte
    // character, and a character cut short would be read past its end.
    std::vector<long> keys;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            keys.push_back(zelref::tokenRank(lead));
            ++i;
            continue;
        }
        const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
        // The mask keeps the payload bits of the lead byte: 0x1f for two bytes, 0x0f for three,
        // 0x07 for four. For e2 82 ac the lead leaves 2, the next byte makes it 0x82 and the last
        // one 0x20ac.
        long codePoint = lead & (0x3f >> (length - 1));
        for (std::size_t k = 1; k < length; ++k) {
            codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        }
        // Ranks lie between 0 and 255, so adding 1000 puts every character outside ASCII after all
        // of ASCII and keeps the code points in order among themselves.
        keys.push_back(1000 + codePoint);
        i += length;
    }
    return keys;
}

// The inverse of the decoding in codePointKeys, for code points up to 0x10ffff. The ranges choose
// the shortest form: 0xe9 gives c3 a9, and 0x1f600 gives f0 9f 98 80.
std::string utf8(long codePoint) {
    std::string text;
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xc0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3f));
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xe0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3f));
        text += static_cast<char>(0x80 | (codePoint & 0x3f));
    } else {
        text += static_cast<char>(0xf0 | (codePoint >> 18));
        text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3f));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3f));
        text += static_cast<char>(0x80 | (codePoint & 0x3f));
    }
    return text;
}

// tokenLess works on bytes, yet must agree with an order of whole characters. That holds because
// UTF-8 sorts by bytes as it does by code point, as long as the weights of the bytes from 128 up
// rise with the bytes. The pool has both sides of each change in length, such as 0x7ff and 0x800.
TEST(TokenOrderRanks, ValidUtf8ComparesByWholeCharactersAfterAscii) {
    // Characters from a few neighbouring ranges, so that many pairs share lead
    // bytes and differ only in a continuation byte.
    const long pool[] = {'a',   'Z',    '0',    '"',    0xe9,    0xfc,    0xff,    0x100,   0x7ff,
                         0x800, 0x20ac, 0x20ad, 0xffff, 0x10000, 0x1f600, 0x1f601, 0x10ffff};
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pool) - 1);
    std::uniform_int_distribution<int> length(1, 4);
    for (int round = 0; round < 20000; ++round) {
        std::string a;
        std::string b;
        for (int i = length(random); i > 0; --i) {
            a += utf8(pool[pick(random)]);
        }
        for (int i = length(random); i > 0; --i) {
            b += utf8(pool[pick(random)]);
        }
        // Vectors compare element by element with a shorter beginning first, the same rule that
        // tokens follow.
        EXPECT_EQ(tokenLess(a, b), codePointKeys(a) < codePointKeys(b)) << a << " / " << b;
    }
}

TEST(TokenOrderRanks, IsATotalOrderAndThePrefixKeysAgreeWithIt) {
    std::mt19937 random(5);
    // The length is given because the text starts with a NUL, at which a plain C string would end.
    const std::string alphabet = std::string("\0\x1a\t \"'.?09aAbBzZ_-\x7f\x80\xc3\xff", 22);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    // Lengths from 0 to 12 include the empty token and tokens longer than eight bytes, which the
    // first key alone may not tell apart.
    std::uniform_int_distribution<int> length(0, 12);
    std::vector<std::string> tokens(400);
    for (auto& token : tokens) {
        for (int i = length(random); i > 0; --i) {
            token += alphabet[pick(random)];
        }
    }
    // All 160000 ordered pairs, each token with itself included. Equal tokens can also come up at
    // different places, so the checks compare values, not positions.
    for (const auto& a : tokens) {
        EXPECT_FALSE(tokenLess(a, a));
        for (const auto& b : tokens) {
            const bool less = tokenLess(a, b);
            EXPECT_EQ(less, zelref::tokenLess(a, b));
            EXPECT_FALSE(less && tokenLess(b, a));
            // Different tokens must be less in exactly one direction and equal ones in neither;
            // the check before this one rules out both at once.
            EXPECT_EQ(less || tokenLess(b, a), a != b) << "not exactly one order for a pair";
            const auto keyOf = [](const std::string& token) {
                return std::pair(tokenOrderPrefix(token), tokenOrderPrefix(token, 8));
            };
            // Only a smaller key has to mean a smaller token. Equal keys decide nothing, so
            // nothing is asked of them, and a sort by keys still needs tokenLess for those.
            if (keyOf(a) < keyOf(b)) {
                EXPECT_TRUE(less) << "prefix keys disagree";
            }
        }
    }
    std::sort(tokens.begin(), tokens.end(), tokenLess);
    // Looks at tokens two places apart, which sorting has not necessarily compared with each
    // other. Equal tokens are allowed here, hence "not less" the wrong way round instead of "less"
    // the right way.
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
        EXPECT_FALSE(tokenLess(tokens[i + 2], tokens[i])) << "not transitive";
    }
}

}  // namespace
