// SPDX-License-Identifier: GPL-3.0-or-later
// A text scanned in two parts side by side must give the listing of a scan in
// one piece, whether it is split at a line end or at a blank within a line. The size worth
// splitting is lowered to 0 so that small texts are split too.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "listing_under_test.h"
#include "reference_crossref.h"
#include "scan/token_scanner.h"

namespace {

using zel::crossref::SourceText;
using zel::crossref::TokenScanner;

// The first part of `text` when a scan of it is split, if it is.
std::optional<std::string> firstPartOf(const std::string& text, std::uint64_t minSize = 0) {
    TokenScanner scanner;
    scanner.SOURCETEXT = SourceText(text);
    scanner.startScan();
    if (!scanner.splitOff(minSize)) {
        return std::nullopt;
    }
    return std::string(scanner.SOURCETEXT.fileBytes());
}

struct SplitCase {
    std::string name;
    std::string text;
    std::optional<std::string> firstPart;  // where the split falls; nothing: no split
};

void PrintTo(const SplitCase& splitCase, std::ostream* out) {
    *out << splitCase.name;
}

class SplitScan : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitScan, FallsAtALineEndOrABlankOutsideStrings) {
    EXPECT_EQ(firstPartOf(GetParam().text), GetParam().firstPart);
}

TEST_P(SplitScan, GivesTheListingOfTheLiteralReference) {
    const std::string& text = GetParam().text;
    EXPECT_EQ(zeltest::crossReferenceOf("s.zel", text, 0).listing, zelref::listing("s.zel", text));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SplitScan,
    ::testing::Values(
        SplitCase{"StringOverTheMiddle", "a \"s\nt\nu\nv\nw\" a\nb a\n", "a \"s\nt\nu\nv\nw\" "},
        SplitCase{"StringClosedJustAfterTheMiddle", "ab \"c\nd\" e\nf \"g\" h\ni\n",
                  "ab \"c\nd\" e\n"},
        SplitCase{"StringLeftOpenInTheSecondPart", "a b\nc a\nb \"c\nd\n", "a b\nc a\n"},
        SplitCase{"StringLeftOpenInTheFirstPart", "x \"s\ny\nz\nw\nx\n", std::nullopt},
        SplitCase{"OneLineAtABlank", "a b c d a b", "a b c "},
        SplitCase{"BlanksWithinAStringOverTheMiddle", "\"a b c d e f\" g h", "\"a b c d e f\" "},
        SplitCase{"NeitherLineEndNorBlank", "abc\tdef;ghi", std::nullopt},
        SplitCase{"SameTokenOnBothSides", "t t\nt\n\"t\"\nt\nt t\n", "t t\nt\n\"t\"\n"},
        SplitCase{"TokensRightBeforeAndAfterTheSplit", "w1 v\r\nw2\r\nw3\r\nw2 w1\r\n",
                  "w1 v\r\nw2\r\nw3\r\n"},
        SplitCase{"MiddleOnTheCrOfACrLf", "abcd\r\ne\r\nabcd\r\n", "abcd\r\ne\r\n"},
        SplitCase{"LoneCrLineEnds", "a\rb\ra\rb\r", "a\rb\ra\r"},
        SplitCase{"MixedLineEnds", "a\r\nb\nc\rd\r\na\rd\nc", "a\r\nb\nc\rd\r\n"},
        SplitCase{"LastLineWithoutLineEnd", "x y\nz\nx y\nz x", "x y\nz\nx "},
        SplitCase{"StringsOverLoneCrAndCrLf", "p q\np\n\"r\rs\"\rq \"p\r\nq\"\n",
                  "p q\np\n\"r\rs\"\r"}),
    [](const auto& test) { return test.param.name; });

TEST(SplitScanSize, OnlyTextsOfTheSizeWorthSplittingAreSplit) {
    const std::string text = "a b\nc a\nb c\n";
    EXPECT_EQ(firstPartOf(text, text.size() + 1), std::nullopt);
    EXPECT_EQ(firstPartOf(text, text.size()), "a b\nc a\n");
}

// Random texts of the pieces that matter to the scanner and to the split.
std::string randomProgram(std::mt19937& random) {
    static const std::string pieces[] = {"a",  "Ab",   "it's",     "?",    "1.5", ".",   " ",
                                         "\t", ";",    "\n",       "\r\n", "\r",  "\"",  "\"s\"",
                                         "\\", "\n\"", "\xc3\xa9", "z",    "0",   "\x1a"};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 200);
    std::string text;
    for (int i = length(random); i > 0; --i) {
        text += pieces[pick(random)];
    }
    return text;
}

TEST(SplitScanAgainstTheLiteralReference, RandomProgramsGiveTheSameListing) {
    std::mt19937 random(4711);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = randomProgram(random);
        ASSERT_EQ(zeltest::crossReferenceOf("p.zel", text, 0).listing,
                  zelref::listing("p.zel", text))
            << ::testing::PrintToString(text);
    }
}

}  // namespace
