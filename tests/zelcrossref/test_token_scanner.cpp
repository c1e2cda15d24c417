// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console_sandbox.h"
#include "scan/token_scanner.h"

namespace {

using zel::crossref::SourceText;
using zel::crossref::TokenScanner;

// A token with the line it ends on. The defaulted comparison is what lets whole vectors of these
// be compared with EXPECT_EQ.
struct Found {
    std::string token;
    std::int64_t line;
    bool operator==(const Found&) const = default;
};

void PrintTo(const Found& found, std::ostream* out) {
    *out << "'" << found.token << "'@" << found.line;
}

// Reads one token per call. The source text has to be set before startScan, and the first GETTOKEN
// must come before the loop, because startScan leaves ATEND false even for an empty text. The call
// that sets ATEND brings no token, so ATEND is checked before TOKEN is used.
std::vector<Found> tokensOf(std::string_view fileBytes) {
    TokenScanner scanner;
    scanner.SOURCETEXT = SourceText(fileBytes);
    scanner.startScan();
    std::vector<Found> found;
    scanner.GETTOKEN();
    while (!scanner.ATEND) {
        found.push_back({std::string(scanner.TOKEN), scanner.LINENUM});
        scanner.GETTOKEN();
    }
    return found;
}

// The same scan through forEachToken, which calls back for each token in one pass. Both ways must
// give equal lists, so a change to one scanner path has to be matched in the other.
std::vector<Found> tokensAllAtOnce(std::string_view fileBytes) {
    TokenScanner scanner;
    scanner.SOURCETEXT = SourceText(fileBytes);
    scanner.startScan();
    std::vector<Found> found;
    scanner.forEachToken([&](std::string_view token, std::int64_t line) {
        found.push_back({std::string(token), line});
    });
    return found;
}

struct ScanCase {
    std::string name;
    std::string text;  // LF line ends; also scanned with CR LF and CR
    std::vector<Found> tokens;
};

void PrintTo(const ScanCase& scanCase, std::ostream* out) {
    *out << scanCase.name;
}

class Scanning : public ::testing::TestWithParam<ScanCase> {};

TEST_P(Scanning, FindsTheTokensAndTheLinesTheyEndOn) {
    // The expected tokens are the same for all line ends, also inside strings: a line end there
    // comes out as CR LF even if the file had a lone LF or CR.
    for (const auto ending : zeltest::allLineEndings) {
        const std::string text = zeltest::withLineEndings(GetParam().text, ending);
        EXPECT_EQ(tokensOf(text), GetParam().tokens) << zeltest::lineEndingName(ending);
        EXPECT_EQ(tokensAllAtOnce(text), GetParam().tokens)
            << "all at once, " << zeltest::lineEndingName(ending);
    }
}

// The literal is split after \xff because the c would otherwise be read as another hex digit of
// the escape. The length 5 counts a, NUL, b, the byte ff and c.
const std::string nulAndFf(
    "a\0b\xff"
    "c",
    5);

INSTANTIATE_TEST_SUITE_P(
    Table, Scanning,
    ::testing::Values(
        ScanCase{"Empty", "", {}}, ScanCase{"OnlyPunctuation", ";: [](){}+-*/ \\ \t\n", {}},
        ScanCase{"Separators",
                 "my_var my-var my var",
                 {{"my", 1}, {"var", 1}, {"my", 1}, {"var", 1}, {"my", 1}, {"var", 1}}},
        ScanCase{"SignAndExponent", "-5 1e5", {{"5", 1}, {"1", 1}, {"e", 1}, {"5", 1}}},
        ScanCase{"ApostropheAndQuestionMarkInWords",
                 "it's 'key empty? ?",
                 {{"it's", 1}, {"'key", 1}, {"empty?", 1}, {"?", 1}}},
        ScanCase{"FullStopsBelongToNumbers",
                 "1..n x.y abc1 3.14.15",
                 {{"1..", 1},
                  {"n", 1},
                  {"x", 1},
                  {".", 1},
                  {"y", 1},
                  {"abc", 1},
                  {"1", 1},
                  {"3.14.15", 1}}},
        ScanCase{"TabSeparates", "a\tb", {{"a", 1}, {"b", 1}}},
        ScanCase{"LinesCountedFromOne", "a\n\nb\nc d", {{"a", 1}, {"b", 3}, {"c", 4}, {"d", 4}}},
        ScanCase{"StringBesideWord", "abc\"def\"ghi", {{"abc", 1}, {"\"def\"", 1}, {"ghi", 1}}},
        ScanCase{"StringOverLinesCountsForItsLastLine",
                 "x: \"abc\ndef\" y\n\"\n\nz\"",
                 {{"x", 1}, {"\"abc\r\ndef\"", 2}, {"y", 2}, {"\"\r\n\r\nz\"", 5}}},
        ScanCase{"EmptyString", "\"\"", {{"\"\"", 1}}},
        ScanCase{"BackslashDoesNotProtectAQuote",
                 "say \"a\\\" b\" c\"",
                 {{"say", 1}, {"\"a\\\"", 1}, {"b", 1}, {"\" c\"", 1}}},
        ScanCase{"UnclosedStringHidesTheRest",
                 "ok 1\n\"never closed\nmore words 2\n",
                 {{"ok", 1}, {"1", 1}}},
        ScanCase{"HighBytesSeparateOutsideStrings",
                 "caf\xc3\xa9 na\xefve \"\xc3\xa9t\xc3\xa9\"",
                 {{"caf", 1}, {"na", 1}, {"ve", 1}, {"\"\xc3\xa9t\xc3\xa9\"", 1}}},
        ScanCase{"NulAndFfSeparate", nulAndFf, {{"a", 1}, {"b", 1}, {"c", 1}}},
        ScanCase{"CtrlZIsAnOrdinaryByte",
                 "ab\x1a"
                 "cd\nef\x1a\n\"\x1a\"",
                 {{"ab", 1}, {"cd", 1}, {"ef", 2}, {"\"\x1a\"", 3}}},
        ScanCase{"LastLineWithoutEnding", "a\nb", {{"a", 1}, {"b", 2}}}),
    [](const auto& test) { return test.param.name; });

TEST(ScanningEnd, LeavesTheStateAtTheEndOfTheScannedText) {
    // The scanned text of "a\nb" is 'a' CR LF 'b' CR LF blank: 7 bytes, 2 line feeds.
    const struct {
        // At the end CHARPOS is the scanned length plus one and LINENUM is one more than the
        // number of line feeds. "\n\n\n" becomes three CR LF and the closing blank, 7 bytes, which
        // gives 8 and 4; the empty text is only the blank, which gives 2 and 1.
        std::string fileBytes;
        std::int64_t charpos;
        std::int64_t linenum;
    } cases[] = {{"", 2, 1},       {"a\nb", 8, 3},       {"a\r\nb\r\n", 8, 3}, {"a\rb\r", 8, 3},
                 {"\"a\nb", 9, 3}, {"x \"\r\n\r", 9, 3}, {"\n\n\n", 8, 4}};
    for (const auto& [fileBytes, charpos, linenum] : cases) {
        TokenScanner scanner;
        scanner.SOURCETEXT = SourceText(fileBytes);
        scanner.startScan();
        // GETTOKEN has to run at least once, as only it can set ATEND here.
        do {
            scanner.GETTOKEN();
        } while (!scanner.ATEND);
        EXPECT_EQ(scanner.CHARPOS, charpos) << fileBytes;
        EXPECT_EQ(scanner.LINENUM, linenum) << fileBytes;
        EXPECT_EQ(scanner.CURRENTCHAR, ' ') << fileBytes;
        // One more call at the end must be harmless: it may not read on past the closing blank.
        scanner.GETTOKEN();
        EXPECT_TRUE(scanner.ATEND) << "stays at the end";

        TokenScanner allAtOnce;
        allAtOnce.SOURCETEXT = SourceText(fileBytes);
        allAtOnce.startScan();
        // The callback ignores its tokens; only the state left behind counts, and it must match
        // that of the calls one by one, even after an unclosed string.
        allAtOnce.forEachToken([](std::string_view, std::int64_t) {});
        EXPECT_TRUE(allAtOnce.ATEND) << fileBytes;
        EXPECT_EQ(allAtOnce.CHARPOS, charpos) << fileBytes;
        EXPECT_EQ(allAtOnce.LINENUM, linenum) << fileBytes;
    }
}

TEST(ScanningStart, HoldsTheFirstByteOfTheScannedText) {
    const struct {
        // The first byte is that of the scanned text, not of the file: "\n" starts with '\r'
        // because line ends become CR LF, and an empty file starts with the closing blank.
        std::string fileBytes;
        char first;
    } cases[] = {{"", ' '}, {"x", 'x'}, {"\n", '\r'}, {"\"", '"'}};
    for (const auto& [fileBytes, first] : cases) {
        TokenScanner scanner;
        scanner.SOURCETEXT = SourceText(fileBytes);
        scanner.startScan();
        EXPECT_EQ(scanner.CURRENTCHAR, first) << fileBytes;
        // Positions count from 1 and the first byte has already been read, so the next one is 2.
        EXPECT_EQ(scanner.CHARPOS, 2) << fileBytes;
        EXPECT_FALSE(scanner.ATEND);
    }
}

// Texts of many blocks of 64 bytes, where tokens, strings and line ends fall
// across the blocks' edges at every place.
TEST(ScanningAllAtOnce, GivesWhatGetTokenGivesOverLongTexts) {
    // The runs of 70 and 67 bytes are longer than a block and so cross an edge wherever they
    // start. The lone double quote swaps inside and outside for all that follows, so the other
    // pieces also turn up within strings.
    const std::vector<std::string> pieces = {" ",
                                             "    ",
                                             "\n",
                                             "\r",
                                             "\r\n",
                                             "word",
                                             std::string(70, 'w'),
                                             "12.5",
                                             std::string(67, '7'),
                                             "\"",
                                             "\"short\"",
                                             "\"over\r\nlines\"",
                                             "\"over\nlines\rand\"",
                                             "it's?",
                                             ";",
                                             "\xff"};
    std::mt19937 random(5);
    for (int round = 0; round < 400; ++round) {
        std::string text;
        // 50 to 199 pieces for each text.
        for (int i = 50 + static_cast<int>(random() % 150); i > 0; --i) {
            text += pieces[random() % pieces.size()];
        }
        // ASSERT ends the test at the first text that differs, so one fault does not print
        // hundreds of long texts.
        ASSERT_EQ(tokensAllAtOnce(text), tokensOf(text)) << ::testing::PrintToString(text);

        TokenScanner oneByOne;
        oneByOne.SOURCETEXT = SourceText(text);
        oneByOne.startScan();
        do {
            oneByOne.GETTOKEN();
        } while (!oneByOne.ATEND);
        TokenScanner allAtOnce;
        allAtOnce.SOURCETEXT = SourceText(text);
        allAtOnce.startScan();
        allAtOnce.forEachToken([](std::string_view, std::int64_t) {});
        // Equal tokens do not prove equal end states: an unclosed string yields no token, yet both
        // ways must still have counted its bytes and line ends.
        ASSERT_EQ(allAtOnce.CHARPOS, oneByOne.CHARPOS) << ::testing::PrintToString(text);
        ASSERT_EQ(allAtOnce.LINENUM, oneByOne.LINENUM) << ::testing::PrintToString(text);
    }
}

}  // namespace
