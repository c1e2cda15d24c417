// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "entries/entry_lines.h"
#include "listing_under_test.h"
#include "reference_crossref.h"
#include "text_in_buffers.h"
#include "xref_table.h"

namespace {

using zel::crossref::XrefTable;
using Occurrences = std::vector<std::pair<std::string, std::uint64_t>>;

std::string entryLinesOf(const Occurrences& occurrences) {
    XrefTable table;
    for (const auto& [token, line] : occurrences) {
        table.record(token, line);
    }
    return zeltest::textOf(table.takeEntryLines());
}

struct TableCase {
    std::string name;
    Occurrences occurrences;
    std::string entryLines;
};

void PrintTo(const TableCase& tableCase, std::ostream* out) {
    *out << tableCase.name;
}

class EntryLines : public ::testing::TestWithParam<TableCase> {};

TEST_P(EntryLines, ListEveryOccurrenceInTokenOrder) {
    EXPECT_EQ(entryLinesOf(GetParam().occurrences), GetParam().entryLines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EntryLines,
    ::testing::Values(
        TableCase{"Empty", {}, ""}, TableCase{"OnceEndsWithABlank", {{"add", 1}}, "add  :  1 \r\n"},
        TableCase{"BlankBeforeTheFirstComma", {{"a", 2}, {"a", 3}, {"a", 3}}, "a  :  2 , 3, 3\r\n"},
        TableCase{"CaseCounts",
                  {{"Print", 5}, {"print", 4}, {"PRINT", 9}, {"print", 9}},
                  "print  :  4 , 9\r\nPrint  :  5 \r\nPRINT  :  9 \r\n"},
        TableCase{"LineNumbersBeyond32Bits",
                  {{"x", 4294967295}, {"x", 4294967296}, {"y", 18446744073709551615u}},
                  "x  :  4294967295 , 4294967296\r\ny  :  18446744073709551615 \r\n"},
        TableCase{"LongTokensAndStringsOverLines",
                  {{"\"a string much longer than a slot holds\r\nover two lines\"", 2},
                   {"\"a string much longer than a slot holds\r\nover two lines\"", 7},
                   {"\"a string much longer than a slot holds\"", 1}},
                  "\"a string much longer than a slot holds\r\nover two lines\"  :  2 , 7\r\n"
                  "\"a string much longer than a slot holds\"  :  1 \r\n"}),
    [](const auto& test) { return test.param.name; });

// Occurrences of later parts of a text, recorded in tables of their own with
// lines counted from the part's start, appended in order.
struct AppendCase {
    std::string name;
    std::vector<Occurrences> parts;
    std::vector<std::uint64_t> linesBefore;  // of each part after the first
    std::string entryLines;
};

void PrintTo(const AppendCase& appendCase, std::ostream* out) {
    *out << appendCase.name;
}

class AppendedTables : public ::testing::TestWithParam<AppendCase> {};

TEST_P(AppendedTables, ListTheLaterOccurrencesAfterTheEarlierOnes) {
    const AppendCase& appendCase = GetParam();
    XrefTable table;
    for (const auto& [token, line] : appendCase.parts.front()) {
        table.record(token, line);
    }
    for (std::size_t i = 1; i < appendCase.parts.size(); ++i) {
        XrefTable later;
        for (const auto& [token, line] : appendCase.parts[i]) {
            later.record(token, line);
        }
        table.append(std::move(later), appendCase.linesBefore[i - 1]);
    }
    EXPECT_EQ(zeltest::textOf(table.takeEntryLines()), appendCase.entryLines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AppendedTables,
    ::testing::Values(AppendCase{"BothEmpty", {{}, {}}, {5}, ""},
                      AppendCase{"FirstEmpty", {{}, {{"a", 1}, {"a", 2}}}, {5}, "a  :  6 , 7\r\n"},
                      AppendCase{"LaterEmpty", {{{"a", 1}, {"a", 2}}, {}}, {5}, "a  :  1 , 2\r\n"},
                      AppendCase{"SameTokenOnBothSides",
                                 {{{"b", 1}, {"a", 3}, {"b", 3}}, {{"b", 1}, {"a", 1}, {"b", 2}}},
                                 {3},
                                 "a  :  3 , 4\r\nb  :  1 , 3, 4, 5\r\n"},
                      AppendCase{"ThreeParts",
                                 {{{"x", 2}}, {{"x", 1}, {"y", 4}}, {{"y", 1}, {"x", 2}}},
                                 {2, 7},
                                 "x  :  2 , 3, 9\r\ny  :  6 , 8\r\n"}),
    [](const auto& test) { return test.param.name; });

// The entry lines of occurrences, made the plain way.
class PlainEntryLines {
public:
    void record(const std::string& token, std::uint64_t line) {
        auto [entry, isNew] =
            m_lines.try_emplace(token, token + "  :  " + std::to_string(line) + " ");
        if (!isNew) {
            entry->second += ", " + std::to_string(line);
        }
    }
    std::string text() const {
        std::string text;
        for (const auto& [token, entryLine] : m_lines) {
            text += entryLine + "\r\n";
        }
        return text;
    }

private:
    std::map<std::string, std::string, decltype(&zelref::tokenLess)> m_lines{zelref::tokenLess};
};

// Records all of `tokens` on line 1, then again on line 2 and so on up to `lines`.
void expectEveryTokenOnEachLineInTokenOrder(const std::vector<std::string>& tokens,
                                            std::uint64_t lines) {
    PlainEntryLines expected;
    XrefTable table;
    for (std::uint64_t line = 1; line <= lines; ++line) {
        for (const std::string& token : tokens) {
            table.record(token, line);
            expected.record(token, line);
        }
    }
    EXPECT_EQ(zeltest::textOf(table.takeEntryLines()), expected.text());
}

TEST(EntryLinesOfNumbers, HaveEveryLineNumberInDecimalWhateverItsLength) {
    // Around every power of ten, and many others of every length.
    std::vector<std::uint64_t> lines;
    for (std::uint64_t power = 1; power <= 1000000000000000000u; power *= 10) {
        lines.insert(lines.end(), {power - 1, power, power + 1, power * 9 - 1});
    }
    lines.push_back(1234567890123456789u);
    lines.push_back(18446744073709551615u);
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    lines.erase(lines.begin());  // line 0 does not occur
    PlainEntryLines expected;
    XrefTable table;
    const std::uint64_t largest = lines.back();
    for (std::uint64_t number = 0; number < 100000; ++number) {
        lines.push_back(number * 1009 + 1);
        lines.push_back(largest / 100000 * number + number % 1000 + 1);
    }
    std::sort(lines.begin(), lines.end());
    for (const std::uint64_t line : lines) {
        table.record("n", line);
        expected.record("n", line);
    }
    EXPECT_EQ(zeltest::textOf(table.takeEntryLines()), expected.text());
}

TEST(EntryLinesAtScale, ATokenSeenVeryOftenHasOneLineWithEveryOccurrence) {
    XrefTable table;
    std::string expected = "x  :  1 ";
    table.record("x", 1);
    for (std::uint64_t line = 1; line <= 300000; ++line) {
        for (std::uint64_t again = 0; again < line % 3; ++again) {
            table.record("x", line);
            expected += ", " + std::to_string(line);
        }
    }
    EXPECT_EQ(zeltest::textOf(table.takeEntryLines()), expected + "\r\n");
}

TEST(EntryLinesAtScale, ManyDistinctTokensComeInTokenOrder) {
    // Enough distinct tokens for the table to grow many times; each recorded on
    // two lines, in an order unrelated to the token order.
    std::vector<std::string> tokens;
    for (int i = 0; i < 60000; ++i) {
        const std::string digits = std::to_string(i * 7919 % 60000);
        std::string token = digits.substr(0, digits.size() / 2);
        token += i % 3 == 0 ? 'a' : i % 3 == 1 ? 'A' : '.';
        token += digits.substr(digits.size() / 2);
        tokens.push_back(token);
    }
    XrefTable table;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        table.record(tokens[i], i + 1);
    }
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        table.record(tokens[i], tokens.size() + i + 1);
    }
    std::vector<std::size_t> order(tokens.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return zelref::tokenLess(tokens[a], tokens[b]);
    });
    std::string expected;
    for (const std::size_t i : order) {
        expected += tokens[i] + "  :  " + std::to_string(i + 1) + " , " +
                    std::to_string(tokens.size() + i + 1) + "\r\n";
    }
    EXPECT_EQ(zeltest::textOf(table.takeEntryLines()), expected);
}

TEST(EntryLinesAtScale, TokensSharingTheirFirstBytesInLargeNumbersComeInTokenOrder) {
    // Megabytes of occurrences whose tokens begin alike, so that they are
    // grouped by their second and third bytes too, and many that share even
    // more; some are nothing but those first bytes.
    const std::string seconds = "aAbB.9?'";
    std::vector<std::string> tokens = {"q", "qa", "qA", "qa?"};
    for (int i = 0; i < 300000; ++i) {
        std::string token = "q";
        token += seconds[static_cast<std::size_t>(i) % 8];
        token += seconds[static_cast<std::size_t>(i / 8) % 8];
        token += std::to_string(i * 7 % 5000);
        tokens.push_back(token);
    }
    for (int i = 0; i < 100000; ++i) {
        tokens.push_back("qBB" + std::to_string(i));
    }
    expectEveryTokenOnEachLineInTokenOrder(tokens, 3);
}

TEST(EntryLinesAtScale, TokensThatOddOnesKeepFromBeingSplitByTheirBytesComeInTokenOrder) {
    // Each odd token is the only one to differ from the rest at its byte, so
    // each split by the tokens' bytes leaves tens of thousands together: a few
    // odd ones are peeled off by such splits, many leave the rest to be split
    // by their hash and merged again.
    for (const int oddOnes : {3, 24}) {
        SCOPED_TRACE(oddOnes);
        std::vector<std::string> tokens;
        std::string ones = "1";
        for (int odd = 0; odd < oddOnes; ++odd, ones += '1') {
            tokens.push_back(ones + "0");
        }
        for (int i = 0; i < 40000; ++i) {
            std::string token = ones;
            token += std::to_string(i * 7 % 40000);
            if (i % 2 != 0) {
                token += '.';
            }
            tokens.push_back(token);
        }
        expectEveryTokenOnEachLineInTokenOrder(tokens, 2);
    }
}

TEST(EntryLinesAtScale, TheTableIsEmptyOnceTheLinesAreTaken) {
    XrefTable table;
    table.record("a", 1);
    EXPECT_EQ(zeltest::textOf(table.takeEntryLines()), "a  :  1 \r\n");
    EXPECT_EQ(zeltest::textOf(table.takeEntryLines()), "");
    table.record("b", 2);
    EXPECT_EQ(zeltest::textOf(table.takeEntryLines()), "b  :  2 \r\n");
}

std::string entryLinesInBuffersOf(std::string_view records, std::size_t capacity) {
    return zeltest::textInBuffers(zel::crossref::EntryLinesMaker(records), capacity);
}

TEST(EntryLinesInBuffers, AreTheSameWhateverTheBufferSize) {
    // Tokens longer than a buffer, one of them kept in a buffer of its own, a
    // line of numbers longer than a buffer with numbers repeated on a line,
    // numbers of every length, and many short lines.
    const auto quoted = [](std::size_t size, char letter) {
        std::string token(size + 2, letter);
        token.front() = '"';
        token.back() = '"';
        return token;
    };
    const std::string longToken = quoted(300, 's');
    const std::string tokenOfItsOwn = quoted(zel::crossref::longTokenSize, 'o');
    PlainEntryLines expected;
    zel::crossref::OccurrenceBucket occurrences;
    const auto record = [&](const std::string& token, std::uint64_t line) {
        occurrences.add(token, line);
        expected.record(token, line);
    };
    for (std::uint64_t line = 1; line < 3000; line += line / 7 + 1) {
        record("x", line);
        record(longToken, line);
        record("x", line);
        std::string numbered = "t";
        numbered += std::to_string(line % 97);
        record(numbered, line);
        record(tokenOfItsOwn, line);
    }
    for (int again = 0; again < 500; ++again) {
        record("x", 3000);
    }
    record("x", 18446744073709551615u);
    const std::string expectedLines = expected.text();
    const auto records = zel::crossref::entryRecordsOf(occurrences, 1000);
    ASSERT_TRUE(records);
    EXPECT_TRUE(occurrences.empty());
    for (const std::size_t capacity : {zel::crossref::EntryLinesMaker::minCapacity,
                                       zel::crossref::EntryLinesMaker::minCapacity + 1,
                                       std::size_t{100}, std::size_t{333}, std::size_t{1} << 16}) {
        EXPECT_EQ(entryLinesInBuffersOf(records->bytes.view(), capacity), expectedLines)
            << "capacity " << capacity;
    }
}

zel::crossref::EntryLines linesOf(
    const std::vector<std::pair<std::string, std::uint64_t>>& occurrences) {
    zel::crossref::OccurrenceBucket bucket;
    for (const auto& [token, line] : occurrences) {
        bucket.add(token, line);
    }
    zel::crossref::EntryLines lines;
    lines.append(*zel::crossref::entryRecordsOf(bucket, 100));
    return lines;
}

TEST(EntryLinesMerged, ComeInTokenOrderWhereverTheyAreMergedFrom) {
    // Parts with no token in common, some merged from parts of their own,
    // between lines that are not merged.
    using zel::crossref::EntryLines;
    EntryLines lines = linesOf({{"\"s\"", 1}});
    std::vector<EntryLines> inner;
    inner.push_back(linesOf({{"b", 2}, {"B", 3}}));
    inner.push_back(EntryLines());
    inner.push_back(linesOf({{"bA", 4}}));
    EntryLines nested;
    nested.appendMerged(std::move(inner));
    std::vector<EntryLines> outer;
    outer.push_back(linesOf({{"a", 6}, {"c", 7}, {"c", 7}}));
    outer.push_back(std::move(nested));
    outer.push_back(linesOf({{"ba", 8}}));
    lines.appendMerged(std::move(outer));
    lines.append(linesOf({{"z", 9}}));
    EXPECT_EQ(zeltest::textOf(lines),
              "\"s\"  :  1 \r\na  :  6 \r\nb  :  2 \r\nba  :  8 \r\n"
              "bA  :  4 \r\nB  :  3 \r\nc  :  7 , 7\r\nz  :  9 \r\n");
}

TEST(EntryLinesInBuffers, TooManyDistinctTokensLeaveTheOccurrencesAsTheyWere) {
    zel::crossref::OccurrenceBucket occurrences;
    occurrences.add("a", 1);
    occurrences.add("b", 2);
    occurrences.add("c", 2);
    EXPECT_FALSE(zel::crossref::entryRecordsOf(occurrences, 2));
    const auto records = zel::crossref::entryRecordsOf(occurrences, 3);
    ASSERT_TRUE(records);
    EXPECT_EQ(entryLinesInBuffersOf(records->bytes.view(), 64),
              "a  :  1 \r\nb  :  2 \r\nc  :  2 \r\n");
}

}  // namespace
