// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch_line.h"

namespace {

using zelbatch::LineKind;
using zelbatch::parseBatchLine;

struct WordsCase {
    std::string name;
    std::string line;
    std::vector<std::string> words;  // the program's name first
};

void PrintTo(const WordsCase& wordsCase, std::ostream* out) {
    *out << wordsCase.name;
}

class ProgramLines : public ::testing::TestWithParam<WordsCase> {};

TEST_P(ProgramLines, GiveTheProgramTheseWords) {
    const auto parsed = parseBatchLine(GetParam().line);
    EXPECT_EQ(parsed.kind, LineKind::Command) << parsed.problem;
    EXPECT_EQ(parsed.words, GetParam().words);
}

const std::string utf8Path = "/home/j\xc3\xbcrgen/\xc3\xa4 b.zel";

INSTANTIATE_TEST_SUITE_P(
    Table, ProgramLines,
    ::testing::Values(
        WordsCase{"RunLine",
                  R"("/z/zelmar" --no-color  "/p/demo.zel" 10 20)",
                  {"/z/zelmar", "--no-color", "/p/demo.zel", "10", "20"}},
        WordsCase{
            "ConsoleLineEndsInABlank", R"("/z/zelmar" --no-color )", {"/z/zelmar", "--no-color"}},
        WordsCase{"CrossRefLine",
                  R"(zelcrossref.exe "/p/my demo.zel")",
                  {"zelcrossref.exe", "/p/my demo.zel"}},
        WordsCase{"BlanksInsideQuotesStay",
                  R"("/my z/zel mar" " two  blanks ")",
                  {"/my z/zel mar", " two  blanks "}},
        WordsCase{"DoubledPercentIsOnePercent",
                  R"(prog "/p/100%% sure/a.zel" %%%%x)",
                  {"prog", "/p/100% sure/a.zel", "%%x"}},
        WordsCase{"TabsSeparateLikeBlanks", "prog\ta\t \tb", {"prog", "a", "b"}},
        WordsCase{"BlanksAtTheEndsIgnored", " \t prog a \t ", {"prog", "a"}},
        WordsCase{"EmptyQuotesAreAnEmptyArgument", R"(prog "" x "")", {"prog", "", "x", ""}},
        WordsCase{"QuotesJoinWithTheirNeighbours", R"(prog a"b c"d "e"f)", {"prog", "ab cd", "ef"}},
        WordsCase{
            "BackslashesAreOrdinary", R"(prog "C:\dir\" a\b)", {"prog", R"(C:\dir\)", R"(a\b)"}},
        WordsCase{"OperatorsInsideQuotesAreText",
                  R"x(prog "a&b|c<d>e^f" "(x)")x",
                  {"prog", "a&b|c<d>e^f", "(x)"}},
        WordsCase{"BracketsInsideTheLineAreText", "prog (1 2)", {"prog", "(1", "2)"}},
        WordsCase{"BytesOutsideAsciiUnchanged", "\"" + utf8Path + "\"", {utf8Path}},
        WordsCase{"QuotedPauseIsAProgram", R"("pause")", {"pause"}},
        WordsCase{"QuotedOwnCommandIsAProgram", R"("echo" hi)", {"echo", "hi"}},
        WordsCase{"OwnCommandNameAsArgument", "prog echo pause", {"prog", "echo", "pause"}},
        WordsCase{"EmptyProgramName", R"("" --no-color )", {"", "--no-color"}}),
    [](const auto& test) { return test.param.name; });

struct OtherCase {
    std::string name;
    std::string line;
    LineKind kind;
    std::string problemMentions;  // NotUnderstood: a piece of the reason
};

void PrintTo(const OtherCase& otherCase, std::ostream* out) {
    *out << otherCase.name;
}

class OtherLines : public ::testing::TestWithParam<OtherCase> {};

TEST_P(OtherLines, AreRecognisedAndNeverRunAsPrograms) {
    const auto parsed = parseBatchLine(GetParam().line);
    EXPECT_EQ(parsed.kind, GetParam().kind) << parsed.problem;
    EXPECT_TRUE(parsed.words.empty());
    EXPECT_NE(parsed.problem.find(GetParam().problemMentions), std::string::npos) << parsed.problem;
    EXPECT_EQ(parsed.problem.empty(), GetParam().kind != LineKind::NotUnderstood);
}

const auto notUnderstood = LineKind::NotUnderstood;

INSTANTIATE_TEST_SUITE_P(
    Table, OtherLines,
    ::testing::Values(
        OtherCase{"EmptyLine", "", LineKind::Empty, ""},
        OtherCase{"BlanksAndTabsOnly", " \t  ", LineKind::Empty, ""},
        OtherCase{"Pause", "pause", LineKind::Pause, ""},
        OtherCase{"PauseInAnyCaseWithBlanksAround", " \tPAUSE  ", LineKind::Pause, ""},
        OtherCase{"PauseWithWordsAfterIt", "pause now", notUnderstood, "pause"},
        OtherCase{"LonePercent", "prog 50%", notUnderstood, "%"},
        OtherCase{"Variable", "prog %PATH%", notUnderstood, "%"},
        OtherCase{"BatchArgument", "prog %1", notUnderstood, "%"},
        OtherCase{"OddPercentRun", "prog %%%", notUnderstood, "%"},
        OtherCase{"PercentInsideQuotes", R"(prog "/p/100%/a.zel")", notUnderstood, "%"},
        OtherCase{"Ampersand", "prog a & other", notUnderstood, "\"&\""},
        OtherCase{"Pipe", "prog a|more", notUnderstood, "\"|\""},
        OtherCase{"RedirectOut", "prog 10 20 > out.txt", notUnderstood, "\">\""},
        OtherCase{"RedirectIn", "prog <in.txt", notUnderstood, "\"<\""},
        OtherCase{"Caret", "prog a^b", notUnderstood, "\"^\""},
        OtherCase{"OperatorAfterClosedQuote", R"(prog "a"&b)", notUnderstood, "\"&\""},
        OtherCase{"QuoteNotClosed", R"(prog "/p/a b.zel)", notUnderstood, "not closed"},
        OtherCase{"NulByte", std::string("prog a\0b", 8), notUnderstood, "NUL"},
        OtherCase{"EchoMark", "@prog", notUnderstood, "\"@\""},
        OtherCase{"Label", ":start", notUnderstood, "\":\""},
        OtherCase{"Block", "(prog)", notUnderstood, "\"(\""},
        OtherCase{"OwnCommand", "echo hi", notUnderstood, "\"echo\""},
        OtherCase{"OwnCommandInAnyCase", "Cd /tmp", notUnderstood, "\"Cd\""},
        OtherCase{"Remark", "rem runs nothing", notUnderstood, "\"rem\""}),
    [](const auto& test) { return test.param.name; });

struct ShownCase {
    std::string line;
    std::string shown;
};

TEST(BatchLineEcho, ShowsTheLineWithoutBlanksAtItsEndsAndPercentUndoubled) {
    const std::vector<ShownCase> cases{
        {R"(  "/z/zelmar" --no-color  "/p/100%% x.zel" 1 )",
         R"("/z/zelmar" --no-color  "/p/100% x.zel" 1)"},
        {"\tpause\t", "pause"},
        {"prog %%%", "prog %%"},
        {"echo  a\tb", "echo  a\tb"},
    };
    for (const auto& [line, shown] : cases) {
        EXPECT_EQ(parseBatchLine(line).shown, shown) << line;
    }
    EXPECT_EQ(parseBatchLine("  ").shown, "");
}

}  // namespace
