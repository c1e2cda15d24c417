// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_lines.h"

namespace {

std::vector<std::string> linesOf(std::string_view text, zel::CtrlZRule rule) {
    std::vector<std::string> lines;
    zel::forEachLine(text, rule, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

struct LineCase {
    std::string text;
    zel::CtrlZRule rule;
    std::vector<std::string> lines;
};

void PrintTo(const LineCase& lineCase, std::ostream* out) {
    *out << ::testing::PrintToString(lineCase.text);
}

class LineSplitting : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineSplitting, YieldsTheLinesWithoutTheirEndings) {
    EXPECT_EQ(linesOf(GetParam().text, GetParam().rule), GetParam().lines);
}

constexpr auto ends = zel::CtrlZRule::EndsText;
constexpr auto ordinary = zel::CtrlZRule::Ordinary;

INSTANTIATE_TEST_SUITE_P(
    Table, LineSplitting,
    ::testing::Values(LineCase{"", ends, {}}, LineCase{"\n", ends, {""}},
                      LineCase{"a\nb\n", ends, {"a", "b"}}, LineCase{"a\nb", ends, {"a", "b"}},
                      LineCase{"a\r\nb\r\n", ends, {"a", "b"}},
                      LineCase{"a\rb\r", ends, {"a", "b"}},
                      LineCase{"a\r\rb", ends, {"a", "", "b"}},
                      LineCase{"a\n\r\nb", ends, {"a", "", "b"}},
                      LineCase{"a\r\n\rb\n\n", ends, {"a", "", "b", ""}},
                      LineCase{"a\r\n\n\r\n\r", ends, {"a", "", "", ""}},
                      LineCase{"ab\x1a"
                               "cd\nef\n",
                               ends,
                               {"ab"}},
                      LineCase{"ab\n\x1a", ends, {"ab"}}, LineCase{"\x1a\x1a", ends, {}},
                      LineCase{"ab\x1a"
                               "cd\nef",
                               ordinary,
                               {"ab\x1a"
                                "cd",
                                "ef"}},
                      LineCase{std::string("a\0b\nc", 5), ends, {std::string("a\0b", 3), "c"}}));

// Joins the stretches of each line; counts the stretches that were empty.
struct JoinedLines {
    std::vector<std::string> lines;
    std::string line;
    int emptyStretches = 0;
    void part(std::string_view stretch) {
        line.append(stretch);
        emptyStretches += stretch.empty() ? 1 : 0;
    }
    void end() {
        lines.push_back(line);
        line.clear();
    }
};

TEST_P(LineSplitting, GivesTheSameLinesWhereverTheTextIsCut) {
    for (std::size_t pieceSize = 1; pieceSize <= 4; ++pieceSize) {
        JoinedLines joined;
        zel::LineSplitter splitter(GetParam().rule);
        for (std::size_t at = 0; at < GetParam().text.size(); at += pieceSize) {
            splitter.feed(std::string_view(GetParam().text).substr(at, pieceSize), joined);
        }
        splitter.finish(joined);
        EXPECT_EQ(joined.lines, GetParam().lines) << "piece size " << pieceSize;
        EXPECT_EQ(joined.emptyStretches, 0);
    }
}

TEST(LineSplitting, ALineLongerThanAPieceIsHandedOnInStretchesNotHeld) {
    // Each stretch is a view into the piece it came in.
    const std::string text = std::string(10, 'a') + "\n" + std::string(7, 'b');
    std::vector<std::string_view> stretches;
    struct {
        std::vector<std::string_view>& stretches;
        int ends = 0;
        void part(std::string_view stretch) { stretches.push_back(stretch); }
        void end() { ++ends; }
    } lines{stretches};
    zel::LineSplitter splitter(zel::CtrlZRule::EndsText);
    for (std::size_t at = 0; at < text.size(); at += 4) {
        splitter.feed(std::string_view(text).substr(at, 4), lines);
    }
    splitter.finish(lines);
    EXPECT_EQ(lines.ends, 2);
    ASSERT_EQ(stretches.size(), 6u);
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        EXPECT_GE(stretches[i].data(), text.data());
        EXPECT_LE(stretches[i].data() + stretches[i].size(), text.data() + text.size());
    }
    EXPECT_EQ(stretches[2], "aa");
    EXPECT_EQ(stretches[3], "b");
}

TEST(LineSplitting, LongTextWithoutCarriageReturnsIsSplitAtEveryLineFeed) {
    std::string text;
    for (int i = 0; i < 10000; ++i) {
        text += std::to_string(i) + "\n";
    }
    const auto lines = linesOf(text, ends);
    ASSERT_EQ(lines.size(), 10000u);
    EXPECT_EQ(lines[9999], "9999");
}

}  // namespace
