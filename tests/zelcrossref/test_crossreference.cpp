// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "listing/listing.h"
#include "listing_under_test.h"
#include "reference_crossref.h"

namespace {

const std::string workedExample =
    "; add two numbers\r\n"
    "a: 1.5\r\n"
    "b: a + a * 2\r\n"
    "print [\"sum:\" b]\r\n"
    "Print \"done\"\r\n";

const std::string workedExampleBlock =
    "\"done\"  :  5 \r\n"
    "\"sum:\"  :  4 \r\n"
    "1.5  :  2 \r\n"
    "2  :  3 \r\n"
    "a  :  2 , 3, 3\r\n"
    "add  :  1 \r\n"
    "b  :  3 , 4\r\n"
    "numbers  :  1 \r\n"
    "print  :  4 \r\n"
    "Print  :  5 \r\n"
    "two  :  1 \r\n";

TEST(WorkedExample, GivesTheExpectedBlockAndListing) {
    const auto run = zeltest::crossReferenceOf("C:\\code\\sum.zel", workedExample);
    EXPECT_EQ(run.block, workedExampleBlock);
    EXPECT_EQ(run.listing,
              "Cross-reference of: C:\\code\\sum.zel\r\n"
              "\r\n" +
                  workedExampleBlock +
                  "\r\n"
                  "----------------Input File ----------------------------------------------\r\n"
                  "1  ; add two numbers\r\n"
                  "2  a: 1.5\r\n"
                  "3  b: a + a * 2\r\n"
                  "4  print [\"sum:\" b]\r\n"
                  "5  Print \"done\"\r\n"
                  "\r\n");
}

TEST(WorkedExample, TheSeparatorLineHas73Characters) {
    EXPECT_EQ(zel::crossref::listingSeparator.size(), 73u);
    EXPECT_EQ(zel::crossref::listingSeparator.substr(16, 11), "Input File ");
}

TEST(ListingLayout, WithoutTokensTheBlockIsEmpty) {
    const std::string heading = "Cross-reference of: e.zel\r\n\r\n\r\n";
    const std::string separator =
        "----------------Input File ----------------------------------------------\r\n";
    const std::string beforeNumbered = heading + separator;
    const struct {
        std::string fileBytes;
        std::string numbered;
    } cases[] = {{"", ""},
                 {"; [ ] ( ) { } + - * / : \\\n", "1  ; [ ] ( ) { } + - * / : \\\r\n"},
                 {"\"open\n", "1  \"open\r\n"}};
    for (const auto& [fileBytes, numbered] : cases) {
        const auto run = zeltest::crossReferenceOf("e.zel", fileBytes);
        EXPECT_EQ(run.block, "");
        EXPECT_EQ(run.listing, beforeNumbered + numbered + "\r\n");
    }
}

// Random texts built from the pieces that matter to the scanner, compared with
// the literal reference.
std::string randomProgram(std::mt19937& random) {
    static const std::vector<std::string> pieces = {"a",     "Ab",       "print",
                                                    "Print", "it's",     "empty?",
                                                    "?",     "'",        "1",
                                                    "1.5",   ".",        "..",
                                                    " ",     "\t",       "\n",
                                                    "\r\n",  "\r",       "\"",
                                                    "\"s\"", ";",        ":",
                                                    "[",     "]",        "-",
                                                    "_",     "\\",       "\x1a",
                                                    "z",     "Z",        "0",
                                                    "\xff",  "\xc3\xa9", std::string(1, '\0')};
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    // Long enough, now and then, to be read in several blocks of 64 bytes.
    std::uniform_int_distribution<int> length(0, random() % 4 == 0 ? 300 : 60);
    std::string text;
    for (int i = length(random); i > 0; --i) {
        text += pieces[pick(random)];
    }
    return text;
}

TEST(AgainstTheLiteralReference, RandomProgramsGiveTheSameListing) {
    std::mt19937 random(2024);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = randomProgram(random);
        ASSERT_EQ(zeltest::crossReferenceOf("p.zel", text).listing, zelref::listing("p.zel", text))
            << ::testing::PrintToString(text);
    }
}

}  // namespace
