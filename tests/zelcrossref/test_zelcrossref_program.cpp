// SPDX-License-Identifier: GPL-3.0-or-later
// The built program, run for real in a temporary folder.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console_sandbox.h"
#include "golden_runs.h"
#include "program_checks.h"

namespace {

namespace fs = std::filesystem;
using zeltest::ConsoleSandbox;
using zeltest::expectFailureNaming;
using zeltest::GoldenRun;
using zeltest::ProgramRun;

const fs::path program = ZELCROSSREF_PATH;
constexpr const char* listingFile = "crossref-result.txt";
const std::string separator =
    "----------------Input File ----------------------------------------------\r\n";

// Lines of four letters each, every one a word of its own.
std::string distinctWordLines(std::size_t size) {
    constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string text;
    for (std::size_t word = 0; text.size() < size; ++word) {
        std::string line = "....\n";
        for (std::size_t rest = word, place = 4; place-- > 0; rest /= letters.size()) {
            line[place] = letters[rest % letters.size()];
        }
        text += line;
    }
    return text;
}

class GoldenFiles : public ::testing::TestWithParam<GoldenRun> {};

TEST_P(GoldenFiles, WriteTheListingBesideTheSourcePrintTheBlockAndOpenTheListing) {
    ConsoleSandbox sandbox;
    const auto& [golden, ending] = GetParam();
    const std::string argument = golden.name + ".zel";
    sandbox.write(argument, zeltest::withLineEndings(golden.source, ending));
    const auto run = sandbox.run(program, {argument});
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.standardError, "");
    EXPECT_EQ(sandbox.read(listingFile), golden.expected);
    EXPECT_EQ(run.standardOutput, zeltest::printedBlockOf(golden.expected));
    EXPECT_EQ(sandbox.openedFiles(),
              std::vector<std::string>{(fs::path(".") / listingFile).string()});
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenFiles,
                         ::testing::ValuesIn(zeltest::goldenRuns(ZELCROSSREF_CASES)),
                         zeltest::goldenRunName);

TEST(ZelcrossrefOutput, WorkedExamplePrintsItsBlockAndAnEmptyFilePrintsOneLineEnd) {
    ConsoleSandbox sandbox;
    sandbox.write("sum.zel", "a: 1.5\nb: a + a\n");
    sandbox.write("empty.zel", "");
    EXPECT_EQ(sandbox.run(program, {"sum.zel"}).standardOutput,
              "1.5  :  1 \r\na  :  1 , 2, 2\r\nb  :  2 \r\n\r\n");
    EXPECT_EQ(sandbox.run(program, {"empty.zel"}).standardOutput, "\r\n");
}

TEST(ZelcrossrefPlacement, ListingGoesBesideTheSourceAndTheWorkingDirectoryIsLeftAlone) {
    for (const bool absolute : {false, true}) {
        ConsoleSandbox sandbox;
        sandbox.write("src/prog.zel", "a b\n");
        sandbox.write(fs::path("work") / listingFile, "an earlier error report");
        const fs::path source = absolute ? sandbox.root() / "src" / "prog.zel" : "../src/prog.zel";
        const auto run = sandbox.run(program, {source.string()}, "work");
        EXPECT_EQ(run.exitStatus, 0) << run.standardError;
        EXPECT_EQ(sandbox.read(fs::path("src") / listingFile),
                  "Cross-reference of: " + source.string() +
                      "\r\n\r\na  :  1 \r\nb  :  1 \r\n\r\n" + separator + "1  a b\r\n\r\n");
        EXPECT_EQ(sandbox.read(fs::path("work") / listingFile), "an earlier error report");
        EXPECT_EQ(sandbox.openedFiles(),
                  std::vector<std::string>{(source.parent_path() / listingFile).string()});
    }
}

TEST(ZelcrossrefPlacement, AnEarlierLongerListingIsReplacedWhole) {
    ConsoleSandbox sandbox;
    sandbox.write("prog.zel", "a\n");
    sandbox.write(listingFile, std::string(5000, 'x'));
    EXPECT_EQ(sandbox.run(program, {"prog.zel"}).exitStatus, 0);
    EXPECT_EQ(sandbox.read(listingFile),
              "Cross-reference of: prog.zel\r\n\r\na  :  1 \r\n\r\n" + separator + "1  a\r\n\r\n");
}

TEST(ZelcrossrefPlacement, AFolderThatBeginsWithAMinusReachesTheOpenerAsAPathNotAnOption) {
    ConsoleSandbox sandbox;
    sandbox.write("-dir/prog.zel", "a\n");
    const auto run = sandbox.run(program, {"-dir/prog.zel"});
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_TRUE(sandbox.exists(fs::path("-dir") / listingFile));
    EXPECT_EQ(sandbox.openedFiles(),
              std::vector<std::string>{(fs::path(".") / "-dir" / listingFile).string()});
}

TEST(ZelcrossrefFailures, RunningOutOfMemoryEndsWithOneLineAndKeepsTheEarlierListing) {
    if (zeltest::addressSanitizerBuild) {
        GTEST_SKIP() << "no memory limit leaves room for the sanitizer's shadow memory";
    }
    ConsoleSandbox sandbox;
    // A different word on each line, the source that needs the most memory
    // for its bytes: within what the limits leave room for, but its table
    // outgrows them.
    sandbox.write("prog.zel", distinctWordLines(3'900'000));
    for (const char* limit : {"--as=16000000", "--as=20000000", "--data=16000000"}) {
        sandbox.write(listingFile, "earlier listing");
        const auto run = sandbox.run(ProgramRun{program, {"prog.zel"}, ".", {"prlimit", limit}});
        expectFailureNaming(run, "out of memory");
        EXPECT_EQ(run.exitStatus, 1) << limit;
        EXPECT_EQ(sandbox.read(listingFile), "earlier listing") << limit;
        EXPECT_EQ(sandbox.fileNames(), (std::vector<std::string>{listingFile, "prog.zel"}));
    }
    EXPECT_TRUE(sandbox.nothingOpened());
}

struct RefusalCase {
    std::string name;
    std::size_t size;  // large enough to be read, scanned and written with helper threads
    int threadsAllowed;
};

void PrintTo(const RefusalCase& refusal, std::ostream* out) {
    *out << refusal.name;
}

class ThreadsRefused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ThreadsRefused, TheListingIsWrittenAllTheSame) {
    ConsoleSandbox sandbox;
    sandbox.write("prog.zel", zeltest::generatedProgram(GetParam().size, 3));
    const auto free = sandbox.run(program, {"prog.zel"});
    ASSERT_EQ(free.exitStatus, 0) << free.standardError;
    const std::string expected = sandbox.read(listingFile);
    const auto run = sandbox.run(ProgramRun{
        program, {"prog.zel"}, ".", zeltest::refusingThreads(GetParam().threadsAllowed)});
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.standardError, "");
    EXPECT_TRUE(run.standardOutput == free.standardOutput);
    EXPECT_TRUE(sandbox.read(listingFile) == expected);
    EXPECT_EQ(sandbox.fileNames(), (std::vector<std::string>{listingFile, "prog.zel"}));
}

INSTANTIATE_TEST_SUITE_P(Table, ThreadsRefused,
                         ::testing::Values(RefusalCase{"SmallFileNoThread", 1000, 0},
                                           RefusalCase{"LargeFileNoThread", 17 << 20, 0},
                                           RefusalCase{"LargeFileOneThread", 17 << 20, 1},
                                           RefusalCase{"LargeFileTwoThreads", 17 << 20, 2}),
                         [](const auto& test) { return test.param.name; });

}  // namespace
