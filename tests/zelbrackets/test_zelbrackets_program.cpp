// SPDX-License-Identifier: GPL-3.0-or-later
// The built program, run for real in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "console_sandbox.h"
#include "fifo_writer.h"
#include "golden_runs.h"
#include "program_checks.h"

namespace {

namespace fs = std::filesystem;
using zeltest::ConsoleSandbox;
using zeltest::ErrorCase;
using zeltest::GoldenRun;
using zeltest::ProgramRun;

const fs::path program = ZELBRACKETS_PATH;
constexpr const char* resultFile = "brackets-result.txt";
const std::string wrongCount =
    "Superficial Brackets Check:\r\nBracket Check:    needs 1 parameter only.\r\n";

std::string notFound(const std::string& argument) {
    return "Superficial Brackets Check:\r\nBracket Check:  Parameter 1: " + argument +
           " - file not found!\r\n";
}

class GoldenFiles : public ::testing::TestWithParam<GoldenRun> {};

TEST_P(GoldenFiles, WriteTheExpectedReportAndOpenNothing) {
    ConsoleSandbox sandbox;
    const auto& [golden, ending] = GetParam();
    sandbox.write("prog.zel", zeltest::withLineEndings(golden.source, ending));
    const auto run = sandbox.run(program, {"prog.zel"});
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_EQ(sandbox.read(resultFile), golden.expected);
    EXPECT_TRUE(sandbox.nothingOpened());
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenFiles,
                         ::testing::ValuesIn(zeltest::goldenRuns(ZELBRACKETS_CASES)),
                         zeltest::goldenRunName);

class ErrorReports : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorReports, GoToTheWorkingDirectoryAndAreOpened) {
    ConsoleSandbox sandbox;
    sandbox.write("src/prog.zel", "a [\n");
    sandbox.write("work/.keep", "");
    const auto run = sandbox.run(program, GetParam().arguments, "work");
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(sandbox.read(fs::path("work") / resultFile), GetParam().expected);
    EXPECT_EQ(sandbox.openedFiles(),
              std::vector<std::string>{(fs::path(".") / resultFile).string()});
}

INSTANTIATE_TEST_SUITE_P(
    Table, ErrorReports,
    ::testing::Values(ErrorCase{"NoArgument", {}, wrongCount},
                      ErrorCase{"TwoArguments", {"../src/prog.zel", "x"}, wrongCount},
                      ErrorCase{"MissingFile", {"no such.zel"}, notFound("no such.zel")},
                      ErrorCase{"Directory", {"../src"}, notFound("../src")}),
    zeltest::errorCaseName);

TEST(ZelbracketsProgram, ReportLandsInTheWorkingDirectoryNotBesideTheSource) {
    ConsoleSandbox sandbox;
    sandbox.write("src/prog.zel", "a [1 2\n");
    sandbox.write("work/.keep", "");
    const auto run = sandbox.run(program, {"../src/prog.zel"}, "work");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(sandbox.read(fs::path("work") / resultFile),
              "Superficial Brackets Check:\r\nMore opening  [ than closing ones.\r\n\r\n");
    EXPECT_FALSE(sandbox.exists(fs::path("src") / resultFile));
}

TEST(ZelbracketsProgram, ResultThatCannotBeWrittenFailsLoudlyAndLeavesNoReport) {
    ConsoleSandbox sandbox;
    sandbox.write("prog.zel", "a [\n");
    // A folder in the way of the result file: unwritable even for root.
    sandbox.write(fs::path(resultFile) / "earlier", "kept");
    const auto run = sandbox.run(program, {"prog.zel"});
    EXPECT_NE(run.exitStatus, 0);
    EXPECT_NE(run.standardError.find(resultFile), std::string::npos) << run.standardError;
    EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1);
    EXPECT_EQ(sandbox.read(fs::path(resultFile) / "earlier"), "kept");
    EXPECT_TRUE(sandbox.nothingOpened());
}

TEST(ZelbracketsProgram, SourceThatCannotBeReadFailsAndKeepsTheEarlierReport) {
    ConsoleSandbox sandbox;
    sandbox.write(resultFile, "earlier report");
    // Exists and is no folder, but reading it fails, even for root.
    const auto run = sandbox.run(program, {"/proc/self/mem"});
    EXPECT_NE(run.exitStatus, 0);
    EXPECT_NE(run.standardError.find("/proc/self/mem"), std::string::npos) << run.standardError;
    EXPECT_EQ(sandbox.read(resultFile), "earlier report");
    EXPECT_TRUE(sandbox.nothingOpened());
}

class ReportWriteFailures : public ::testing::TestWithParam<zeltest::WriteFailure> {};

TEST_P(ReportWriteFailures, GiveTheSystemsReasonKeepTheEarlierReportAndLeaveNoTemporaryFile) {
    ConsoleSandbox sandbox;
    // A report of a line for each of the 200 lines: longer than the limit
    // on file sizes, unlike the one line on standard error.
    std::string source;
    for (int line = 0; line < 200; ++line) {
        source += "x \"\n";
    }
    sandbox.write("prog.zel", source);
    sandbox.write(resultFile, "earlier report");
    const auto run = sandbox.run(ProgramRun{program, {"prog.zel"}, ".", GetParam().launcher});
    zeltest::expectFailureNaming(run, resultFile);
    EXPECT_NE(run.standardError.find(GetParam().reason), std::string::npos) << run.standardError;
    EXPECT_EQ(sandbox.read(resultFile), "earlier report");
    EXPECT_EQ(sandbox.fileNames(), (std::vector<std::string>{resultFile, "prog.zel"}));
    EXPECT_TRUE(sandbox.nothingOpened());
}

INSTANTIATE_TEST_SUITE_P(Table, ReportWriteFailures, ::testing::ValuesIn(zeltest::writeFailures()),
                         zeltest::writeFailureName);

TEST(ZelbracketsProgram, AFifoIsReadToItsEnd) {
    ConsoleSandbox sandbox;
    zeltest::RunResult run;
    {
        // Less than a pipe holds: written and closed at once.
        const zeltest::FifoWriter writer(sandbox.root() / "prog.zel",
                                         zeltest::generatedProgram(20000, 5) + "[\n");
        run = sandbox.run(ProgramRun{program, {"prog.zel"}, ".", {"timeout", "10"}});
    }
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(sandbox.read(resultFile),
              "Superficial Brackets Check:\r\nMore opening  [ than closing ones.\r\n\r\n");
}

TEST(ZelbracketsProgram, TwoRunsAtOnceInOneFolderLeaveOneCompleteReport) {
    // Reports of megabytes, a line for each line of the sources, so that the
    // runs write them at the same time.
    std::string lines;
    for (int line = 0; line < 200000; ++line) {
        lines += "x \"\n";
    }
    ConsoleSandbox sandbox;
    sandbox.write("a.zel", lines + "[\n");
    sandbox.write("b.zel", lines + "(\n");
    std::vector<std::string> alone;
    for (const char* source : {"a.zel", "b.zel"}) {
        ASSERT_EQ(sandbox.run(program, {source}).exitStatus, 0);
        alone.push_back(sandbox.read(resultFile));
    }
    for (int round = 0; round < 10; ++round) {
        for (const auto& run : sandbox.runAtOnce({{program, {"a.zel"}}, {program, {"b.zel"}}})) {
            EXPECT_EQ(run.exitStatus, 0) << run.standardError;
        }
        const std::string report = sandbox.read(resultFile);
        EXPECT_TRUE(report == alone[0] || report == alone[1]) << "round " << round;
        EXPECT_EQ(sandbox.fileNames(), (std::vector<std::string>{"a.zel", "b.zel", resultFile}));
    }
}

}  // namespace
