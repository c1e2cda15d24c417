// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "core/search/utf8text.h"
#include "qtprinting.h"

namespace {

// Offsets are QString indices: every character boundary of a valid text
// agrees with QString's count of the text before it, both ways.
class Utf8Offsets : public ::testing::TestWithParam<const char*> {};

TEST_P(Utf8Offsets, AreQStringIndicesAtEveryCharacter) {
    const QByteArray text(GetParam());
    qsizetype position = 0;
    while (true) {
        const qsizetype offset = QString::fromUtf8(text.left(position)).size();
        EXPECT_EQ(utf16OffsetOf(text, position), offset) << "at byte " << position;
        const Utf8Place place = utf8PlaceOf(text, offset);
        EXPECT_EQ(place.position, position) << "offset " << offset;
        EXPECT_EQ(place.offset, offset);
        if (position == text.size()) {
            break;
        }
        position += utf8CharacterAt(text, position).bytes;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf8Offsets,
                         ::testing::Values("", "plain ascii text, longer than a word of eight",
                                           "caf\xC3\xA9 \xE2\x82\xAC 12345678 \xE4\xB8\xAD",
                                           "\xF0\x90\x90\x80x\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
                                           "a\r\nb\rc\n",
                                           "12345678\xC3\xA9"
                                           "12345678"));

TEST(Utf8Offsets, NulBytesAreCharacters) {
    const QByteArray text("a\0b\0c", 5);
    EXPECT_EQ(utf16OffsetOf(text, 5), 5);
    EXPECT_EQ(utf8PlaceOf(text, 3).position, 3);
}

struct PlaceCase {
    const char* name;
    QByteArray text;
    qsizetype offset;
    qsizetype position;
    qsizetype placeOffset;
};

void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.name;
}

class Utf8Places : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Utf8Places, OfAnOffset) {
    const PlaceCase& c = GetParam();
    const Utf8Place place = utf8PlaceOf(c.text, c.offset);
    EXPECT_EQ(place.position, c.position);
    EXPECT_EQ(place.offset, c.placeOffset);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8Places,
                         ::testing::Values(
                             // A character beyond the Basic Multilingual Plane counts two; an
                             // offset between its halves goes on to the next character.
                             PlaceCase{"InsideASurrogatePair", "a\xF0\x9F\x98\x80z", 2, 5, 3},
                             PlaceCase{"AfterASurrogatePair", "a\xF0\x9F\x98\x80z", 3, 5, 3},
                             PlaceCase{"AtTheEnd", "ab\xC3\xA9", 3, 4, 3},
                             PlaceCase{"PastTheEnd", "ab\xC3\xA9", 9, 4, 3},
                             PlaceCase{"PastTheEndOfALongText", "0123456789abcdef", 100, 16, 16},
                             // A byte that starts no well-formed sequence is one character.
                             PlaceCase{"LoneContinuationByte", "\x80x", 1, 1, 1},
                             PlaceCase{"CutSequence", "\xE2\x82x", 2, 2, 2},
                             PlaceCase{"Overlong", "\xC0\xAFx", 2, 2, 2},
                             PlaceCase{"Surrogate", "\xED\xA0\x80x", 3, 3, 3},
                             PlaceCase{"SequenceAtTheEnd", "x\xE2\x82", 2, 2, 2}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(Utf8Characters, DecodeEachLengthAndMalformedBytes) {
    const QByteArray text("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xFF");
    const std::vector<Utf8Character> expected = {
        {U'a', 1}, {U'\u00E9', 2}, {U'\u20AC', 3}, {U'\U0001F600', 4}, {U'\uFFFD', 1}};
    qsizetype position = 0;
    for (const Utf8Character& character : expected) {
        const Utf8Character decoded = utf8CharacterAt(text, position);
        EXPECT_EQ(decoded.code, character.code) << "at " << position;
        EXPECT_EQ(decoded.bytes, character.bytes);
        position += decoded.bytes;
    }
    EXPECT_EQ(position, text.size());
}

}  // namespace
