// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QString>
#include <utility>
#include <vector>

#include "core/search/textfinder.h"
#include "qtprinting.h"

// Found by GoogleTest beside ByteRange.
static void PrintTo(const ByteRange& range, std::ostream* out) {
    *out << range.start << "-" << range.end;
}

namespace {

using Spans = std::vector<std::pair<qsizetype, qsizetype>>;

struct FindCase {
    const char* name;
    const char* text;  // UTF-8
    const char* search;
    bool matchCase;
    Spans expected;  // QString indices of every occurrence, one search after another
};

void PrintTo(const FindCase& c, std::ostream* out) {
    *out << c.name;
}

// Where each occurrence stands as QString indices, counted by QString.
Spans spansOf(const QByteArray& text, const std::vector<ByteRange>& ranges) {
    Spans spans;
    for (const ByteRange& range : ranges) {
        spans.emplace_back(QString::fromUtf8(text.left(range.start)).size(),
                           QString::fromUtf8(text.left(range.end)).size());
    }
    return spans;
}

class FinderCases : public ::testing::TestWithParam<FindCase> {};

// Without a sample the search looks for the first character first; with
// the text as its sample, for the one rarest there.
TEST_P(FinderCases, SelectExactlyTheCharactersThatMatched) {
    const FindCase& c = GetParam();
    const QByteArray text(c.text);
    for (const QByteArrayView sample : {QByteArrayView(), QByteArrayView(text)}) {
        SCOPED_TRACE(sample.isEmpty() ? "no sample" : "the text as the sample");
        const TextFinder finder(QString::fromUtf8(c.search), c.matchCase, sample);
        const std::vector<ByteRange> ranges = finder.findAllFrom(text, 0);
        EXPECT_EQ(spansOf(text, ranges), c.expected);
        // Each match counts as many offsets as it covers.
        if (!ranges.empty()) {
            const std::optional<TextMatch> first = finder.findFrom(text, 0);
            ASSERT_TRUE(first);
            EXPECT_EQ(first->units, c.expected.front().second - c.expected.front().first);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FinderCases,
    ::testing::Values(
        FindCase{"MatchCase", "print PRINT Print", "print", true, {{0, 5}}},
        FindCase{"AnyCase", "print PRINT Print", "print", false, {{0, 5}, {6, 11}, {12, 17}}},
        FindCase{"InsideAWord", "reprinted", "PRINT", false, {{2, 7}}},
        FindCase{"OneSearchAfterAnother", "aaaa a", "aa", true, {{0, 2}, {2, 4}}},
        FindCase{"EmptySearchText", "abc", "", false, {}},
        FindCase{"LineBreaksOnlyAsCharacters", "a\r\nb a b", "a\r\nB", false, {{0, 4}}},
        FindCase{"NoOccurrence", "abc", "abd", false, {}},
        // Capitals of two letters: a match never takes in more or fewer characters.
        FindCase{"SharpSAfterwards",
                 "\xC3\x9F"
                 "ab",
                 "AB",
                 false,
                 {{1, 3}}},
        FindCase{"SharpSAndCapitalSharpS",
                 "Stra\xC3\x9F"
                 "e STRASSE stra\xC3\x9F"
                 "e STRA\xE1\xBA\x9E"
                 "E",
                 "stra\xC3\x9F"
                 "e",
                 false,
                 {{0, 6}, {15, 21}, {22, 28}}},
        FindCase{"DoubleSIsNotSharpS",
                 "Stra\xC3\x9F"
                 "e STRASSE",
                 "strasse",
                 false,
                 {{7, 14}}},
        FindCase{"FiLigature",
                 "\xEF\xAC\x81"
                 "le FILE file",
                 "file",
                 false,
                 {{4, 8}, {9, 13}}},
        FindCase{"FiLigatureItself",
                 "\xEF\xAC\x81"
                 "x FIX",
                 "\xEF\xAC\x81",
                 false,
                 {{0, 1}}},
        FindCase{"AfterFiLigature",
                 "\xEF\xAC\x81"
                 "x FIX",
                 "X",
                 false,
                 {{1, 2}, {5, 6}}},
        // Dotless ı has the capital I; dotted İ has no other form.
        FindCase{"TurkishI",
                 "\xC4\xB0stanbul ISTANBUL istanbul \xC4\xB1stanbul",
                 "istanbul",
                 false,
                 {{9, 17}, {18, 26}, {27, 35}}},
        FindCase{"TurkishDottedCapital",
                 "\xC4\xB0 I i \xC4\xB1 \xC4\xB0",
                 "\xC4\xB0",
                 false,
                 {{0, 1}, {8, 9}}},
        FindCase{"GreekFinalSigma",
                 "\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3 \xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82 "
                 "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x83",
                 "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x83",
                 false,
                 {{0, 4}, {5, 9}, {10, 14}}},
        FindCase{"GreekFinalSigmaMatchCase",
                 "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82 \xCE\xBF\xCE\xB4\xCE\xBF\xCF\x83",
                 "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x83",
                 true,
                 {{5, 9}}},
        // Deseret capital and small long I, beyond the Basic Multilingual Plane.
        FindCase{"BeyondTheBasicPlane",
                 "\xF0\x90\x90\x80\xF0\x90\x90\xA8x\xF0\x90\x90\xA8",
                 "\xF0\x90\x90\xA8",
                 false,
                 {{0, 2}, {2, 4}, {5, 7}}},
        FindCase{"BeyondTheBasicPlaneMatchCase",
                 "\xF0\x90\x90\x80\xF0\x90\x90\xA8x\xF0\x90\x90\xA8",
                 "\xF0\x90\x90\xA8",
                 true,
                 {{2, 4}, {5, 7}}},
        FindCase{"AfterAnEmoji", "\xF0\x9F\x98\x80 value", "VALUE", false, {{3, 8}}},
        FindCase{"KelvinSignAndLongS", "\xE2\x84\xAA k \xC5\xBF S", "k", false, {{0, 1}, {2, 3}}},
        FindCase{"LongS", "\xE2\x84\xAA k \xC5\xBF S", "s", false, {{4, 5}, {6, 7}}},
        // The rarest character comes last: the occurrence starts two bytes before it.
        FindCase{"RareLastCharacter", "aaaab aab ab", "aab", true, {{2, 5}, {6, 9}}},
        FindCase{"RareLastCharacterAnyCase", "aaaAB AAb ab", "aab", false, {{2, 5}, {6, 9}}},
        // Only a character whose every form is one byte may stand before the
        // one looked for first: the Kelvin sign takes three.
        FindCase{"RareCharacterAfterK",
                 "\xE2\x84\xAA"
                 "aq kaq kkkkkaaaa",
                 "kaq",
                 false,
                 {{0, 3}, {4, 7}}},
        FindCase{"AccentsAreLetters",
                 "CAF\xC3\x89 caf\xC3\xA9 cafe",
                 "caf\xC3\xA9",
                 false,
                 {{0, 4}, {5, 9}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(TextFinder, FindsFromAPositionOn) {
    const QByteArray text("ab ab ab");
    for (const bool matchCase : {true, false}) {
        const TextFinder finder(QStringLiteral("ab"), matchCase);
        EXPECT_EQ(finder.findFrom(text, 1)->bytes, (ByteRange{3, 5}));
        EXPECT_EQ(finder.findFrom(text, 3)->bytes, (ByteRange{3, 5}));
        EXPECT_FALSE(finder.findFrom(text, 7));
        EXPECT_FALSE(finder.findFrom(text, 8));
        EXPECT_EQ(finder.findAllFrom(text, 4), (std::vector<ByteRange>{{6, 8}}));
    }
}

TEST(TextFinder, NulBytesAndMalformedBytesAreCharacters) {
    const QByteArray text("x\0X\xFFx\xC3x\xE2\x82", 9);
    for (const bool matchCase : {true, false}) {
        const TextFinder finder(QStringLiteral("x"), matchCase);
        const std::vector<ByteRange> expected =
            matchCase ? std::vector<ByteRange>{{0, 1}, {4, 5}, {6, 7}}
                      : std::vector<ByteRange>{{0, 1}, {2, 3}, {4, 5}, {6, 7}};
        EXPECT_EQ(finder.findAllFrom(text, 0), expected) << "matchCase " << matchCase;
    }
    const TextFinder nul(QString(QChar(0)), true);
    EXPECT_EQ(nul.findAllFrom(text, 0), (std::vector<ByteRange>{{1, 2}}));
    // A search text that runs past the end of a cut sequence.
    const TextFinder euro(QStringLiteral("\u20AC"), false);
    EXPECT_TRUE(euro.findAllFrom(text, 0).empty());
}

}  // namespace
