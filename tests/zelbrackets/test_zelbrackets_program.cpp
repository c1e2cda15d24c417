// SPDX-License-Identifier: GPL-3.0-or-later
// The built program, run for real in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "console_sandbox.h"
#include "golden_runs.h"

namespace {

namespace fs = std::filesystem;
using zeltest::ConsoleSandbox;
using zeltest::GoldenRun;

const fs::path program = ZELBRACKETS_PATH;
constexpr const char* resultFile = "brackets-result.txt";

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

}  // namespace
