// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "cleaning.h"

namespace {

using zelbrackets::CLEANSTRINGSCOMMENTS;
using zelbrackets::DELETETHRU;
using zelbrackets::REPLACEIN;

struct ReplaceCase {
    std::string searchFor, replaceWith, text, expected;
};

TEST(REPLACEIN, ReplacesFromLeftToRightWithoutOverlapOrRescanning) {
    const ReplaceCase cases[] = {
        {"aa", "b", "aaa", "ba"},
        {"", "x", "abc", "abc"},
        {"a", "", "banana", "bnn"},
        {"ab", "abab", "abab", "abababab"},  // inserted text is not searched again
        {";;", "\x91", "a;;;b;;", "a\x91;b\x91"},
        {"xyz", "q", "xy", "xy"},
        {"\\\\\\\"", "", "a\\\\\\\\\"b", "a\\b"},  // four backslashes and a quote
        {"x", "y", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(REPLACEIN(c.searchFor, c.replaceWith, c.text), c.expected)
            << "'" << c.searchFor << "' in '" << c.text << "'";
    }
}

struct DeleteCase {
    std::string from, to, text, expected;
};

TEST(DELETETHRU, DropsWhatLiesBetweenTheDelimitersAndKeepsThem) {
    const DeleteCase cases[] = {
        {"\"", "\"", "a\"bc\"d", "a\"\"d"},
        {"\"", "\"", "\"1\"\"2\"\"3", "\"\"\"\"\""},  // same delimiter pairs up in turn
        {"(", ")", "x(ab)y(c", "x()y("},              // an open deletion runs to the end
        {"(", ")", "x)y", "x)y"},
        {"", ")", "a(b)c", "a(b)c"},      // an empty opener never starts a deletion
        {"((", ")", "a((b)c", "a((b)c"},  // neither does a longer one
        {"(", "", "a(b)c", "a("},         // an empty closer never ends it
        {"(", "))", "a(b))c", "a("},
        {"(", ")", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DELETETHRU(c.from, c.to, c.text), c.expected) << "'" << c.text << "'";
    }
}

struct CleanCase {
    std::string code, cleaned;
};

void PrintTo(const CleanCase& testCase, std::ostream* out) {
    *out << ::testing::PrintToString(testCase.code);
}

class CleaningStringsAndComments : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleaningStringsAndComments, KeepsDelimitersAndLineFeeds) {
    EXPECT_EQ(CLEANSTRINGSCOMMENTS(GetParam().code), GetParam().cleaned);
}

INSTANTIATE_TEST_SUITE_P(Table, CleaningStringsAndComments,
                         ::testing::Values(CleanCase{"k \"a ] b\"\n", "k \"\"\n"},
                                           CleanCase{"k 1 ;; a ( b\n", "k 1 ;;\n"},
                                           CleanCase{"k 1 ; a ( b\n", "k 1 ; a ( b\n"},
                                           CleanCase{"x 1 ;; one ;; two\n", "x 1 ;;\n"},
                                           CleanCase{"x 1 ;;;; two\n", "x 1 ;;\n"},
                                           CleanCase{"a \"x\ny\"\nb ]\n", "a \"\"\nb ]\n"},
                                           CleanCase{"a 1\nb \"abc\nc [1\n", "a 1\nb \""},
                                           CleanCase{"s \"a;;b\" ;; c\n", "s \"\" ;;\n"},
                                           CleanCase{"k 1 ;; m \"hi\nx [1]\nk \"ok\"\n", "k 1 ;;"},
                                           CleanCase{"k \"a\\\"b\"\n", "k \"\"b\""},
                                           CleanCase{"x 1 \x91 [\n", "x 1 ;;\n"},
                                           CleanCase{"", ""}));

}  // namespace
