// SPDX-License-Identifier: GPL-3.0-or-later
// The built zelbatch, run for real on batch files like the ones the editor
// writes, with stand-ins for the programs they start.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "batch_sandbox.h"
#include "console_sandbox.h"

namespace {

using zelbatchtest::BatchRun;
using zelbatchtest::BatchSandbox;
using zelbatchtest::recorded;
using zeltest::LineEnding;
namespace fs = std::filesystem;

constexpr std::string_view prompt = "Press any key to continue . . .";

// Every "%" doubled, as the editor writes a path into a batch line.
std::string percentDoubled(const fs::path& path) {
    std::string doubled;
    for (char c : path.string()) {
        doubled += c == '%' ? "%%" : std::string(1, c);
    }
    return doubled;
}

// Line 1 of the batch file that Run writes.
std::string runLine(const fs::path& interpreter, const fs::path& document,
                    std::string_view arguments) {
    // Appended, not added: GCC 12 warns falsely (-Wrestrict) on a literal plus a temporary.
    std::string line = "\"";
    line += percentDoubled(interpreter);
    line += "\" --no-color  \"";
    line += percentDoubled(document);
    line += "\" ";
    line += arguments;
    return line;
}

std::string crlfLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

bool isOneLine(const std::string& text) {
    return !text.empty() && text.back() == '\n' && std::count(text.begin(), text.end(), '\n') == 1;
}

bool endsWithPause(const std::string& output) {
    return output.ends_with(">pause\n" + std::string(prompt) + "\n");
}

class AnyLineEnding : public ::testing::TestWithParam<LineEnding> {};

TEST_P(AnyLineEnding, RunLineGivesThePathWithBlanksAndPercentAsOneUnchangedArgument) {
    BatchSandbox sandbox;
    sandbox.writeStandIn("interpreter 1%/zelstandin", "interpreter");
    const fs::path documentFolder = "my 100% docs";
    const fs::path document = sandbox.root() / documentFolder / "a%%b c.zel";
    const std::string batch =
        runLine(sandbox.root() / "interpreter 1%/zelstandin", document, "10  20") + "\npause\n";

    const auto outcome = sandbox.run(
        {.batch = zeltest::withLineEndings(batch, GetParam()), .folder = documentFolder});

    EXPECT_EQ(outcome.exitStatus, 0) << outcome.standardError;
    EXPECT_EQ(sandbox.record(), recorded("interpreter", sandbox.root() / documentFolder,
                                         {"--no-color", document.string(), "10", "20"}));
    EXPECT_TRUE(endsWithPause(outcome.standardOutput)) << outcome.standardOutput;
    EXPECT_EQ(outcome.standardError, "");
}

INSTANTIATE_TEST_SUITE_P(Endings, AnyLineEnding, ::testing::ValuesIn(zeltest::allLineEndings),
                         [](const auto& test) {
                             return std::string(zeltest::lineEndingName(test.param));
                         });

TEST(ZelbatchProgram, ConsoleLineEndingInABlankGivesTheOptionAlone) {
    BatchSandbox sandbox;
    sandbox.writeStandIn("bin/zelstandin", "interpreter");
    std::string consoleLine = "\"";
    consoleLine += (sandbox.root() / "bin/zelstandin").string();
    consoleLine += "\" --no-color ";
    const auto outcome = sandbox.run({.batch = crlfLines({consoleLine, "pause"})});
    EXPECT_EQ(outcome.exitStatus, 0) << outcome.standardError;
    EXPECT_EQ(sandbox.record(), recorded("interpreter", sandbox.root() / "work", {"--no-color"}));
}

TEST(ZelbatchProgram, ShowsEachLineAfterTheFolderBeforeRunningIt) {
    BatchSandbox sandbox;
    sandbox.writeStandIn("work/ok", "ok");
    const auto outcome =
        sandbox.run({.batch = crlfLines({"", "  ok \"a%%b\"  ", "\t", "pause", "ok %x"})});
    const std::string folder = fs::canonical(sandbox.root() / "work").string();
    EXPECT_EQ(outcome.standardOutput, "\n" + folder + ">ok \"a%b\"\n\n" + folder + ">pause\n" +
                                          std::string(prompt) + "\n\n" + folder + ">ok %x\n");
    EXPECT_TRUE(isOneLine(outcome.standardError)) << outcome.standardError;
    EXPECT_TRUE(outcome.standardError.starts_with("zelbatch: line 5 not understood"))
        << outcome.standardError;
    EXPECT_EQ(sandbox.record(), recorded("ok", sandbox.root() / "work", {"a%b"}));
}

struct PlaceCase {
    std::string name;
    std::vector<std::string> standIns;  // where stand-ins lie; each is tagged with its place
    std::string line;
    std::string chosen;  // the stand-in that must run
};

void PrintTo(const PlaceCase& placeCase, std::ostream* out) {
    *out << placeCase.name;
}

class ProgramPlaces : public ::testing::TestWithParam<PlaceCase> {};

// zelbatch runs from tools/, in work/, with path/ first on PATH.
TEST_P(ProgramPlaces, NameIsLookedForInTheWorkingDirectoryBesideZelbatchThenOnPath) {
    BatchSandbox sandbox;
    for (const auto& standIn : GetParam().standIns) {
        sandbox.writeStandIn(standIn, standIn);
    }
    const auto outcome = sandbox.run({.batch = crlfLines({GetParam().line}),
                                      .zelbatch = sandbox.copyZelbatch("tools/zelbatch")});
    EXPECT_EQ(outcome.exitStatus, 0) << outcome.standardError;
    EXPECT_EQ(sandbox.record(), recorded(GetParam().chosen, sandbox.root() / "work", {"a b"}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgramPlaces,
    ::testing::Values(
        PlaceCase{"ExeThatExists",
                  {"work/zelstandin.exe", "work/zelstandin"},
                  "zelstandin.exe \"a b\"",
                  "work/zelstandin.exe"},
        PlaceCase{"InTheWorkingDirectory",
                  {"work/zelstandin"},
                  "zelstandin.exe \"a b\"",
                  "work/zelstandin"},
        PlaceCase{
            "BesideZelbatch", {"tools/zelstandin"}, "zelstandin.exe \"a b\"", "tools/zelstandin"},
        PlaceCase{"OnPath", {"path/zelstandin"}, "zelstandin.exe \"a b\"", "path/zelstandin"},
        PlaceCase{"WorkingDirectoryFirst",
                  {"path/zelstandin", "tools/zelstandin", "work/zelstandin"},
                  "zelstandin.exe \"a b\"",
                  "work/zelstandin"},
        PlaceCase{"BesideZelbatchBeforePath",
                  {"path/zelstandin", "tools/zelstandin"},
                  "zelstandin.EXE \"a b\"",
                  "tools/zelstandin"},
        PlaceCase{"RelativePathFromTheWorkingDirectory",
                  {"tools/sub dir/zelstandin", "work/sub dir/zelstandin"},
                  "\"sub dir/zelstandin.exe\" \"a b\"",
                  "work/sub dir/zelstandin"}),
    [](const auto& test) { return test.param.name; });

struct FailureCase {
    std::string name;
    std::string line;
    int exitStatus;
    std::string mentions;  // in the one line that reports it
};

void PrintTo(const FailureCase& failureCase, std::ostream* out) {
    *out << failureCase.name;
}

class ProgramsThatCannotStart : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ProgramsThatCannotStart, AreReportedInOneLineAndThePauseStillRuns) {
    BatchSandbox sandbox;
    sandbox.write("work/zelplain", "#!/bin/sh\n");  // not marked as a program
    sandbox.write("work/zelgarbage", "neither a script nor a program\n");
    fs::permissions(sandbox.root() / "work/zelgarbage", fs::perms::owner_all);

    const auto outcome = sandbox.run({.batch = crlfLines({GetParam().line, "pause"})});

    EXPECT_EQ(outcome.exitStatus, GetParam().exitStatus);
    EXPECT_TRUE(isOneLine(outcome.standardError)) << outcome.standardError;
    EXPECT_NE(outcome.standardError.find(GetParam().mentions), std::string::npos)
        << outcome.standardError;
    EXPECT_TRUE(endsWithPause(outcome.standardOutput)) << outcome.standardOutput;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgramsThatCannotStart,
    ::testing::Values(
        FailureCase{"MissingName", "zelmissing.exe x", 127, "cannot start \"zelmissing.exe\""},
        FailureCase{"MissingPath", "\"/nowhere/zel mar.exe\" --no-color ", 127,
                    "cannot start \"/nowhere/zel mar.exe\""},
        FailureCase{"EmptyName", "\"\" --no-color ", 127, "cannot start \"\""},
        FailureCase{"NotMarkedAsProgram", "zelplain", 126, "cannot start \"zelplain\""},
        FailureCase{"NotAProgram", "zelgarbage.exe", 126, "Exec format error"}),
    [](const auto& test) { return test.param.name; });

struct StatusCase {
    std::string name;
    std::vector<std::string> lines;
    int exitStatus;
};

void PrintTo(const StatusCase& statusCase, std::ostream* out) {
    *out << statusCase.name;
}

class ExitStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ExitStatus, IsThatOfTheLastProgramLine) {
    BatchSandbox sandbox;
    sandbox.writeStandIn("work/ok", "ok");
    sandbox.writeStandIn("work/three", "three", 3);
    sandbox.writeStandIn("work/terminated", "terminated", 0, "kill -TERM $$");
    sandbox.writeStandIn("work/interrupted", "interrupted", 0, "kill -INT $$");
    const auto outcome = sandbox.run({.batch = crlfLines(GetParam().lines)});
    EXPECT_EQ(outcome.exitStatus, GetParam().exitStatus) << outcome.standardError;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExitStatus,
    ::testing::Values(StatusCase{"EmptyFile", {}, 0}, StatusCase{"PauseOnly", {"pause"}, 0},
                      StatusCase{"LastProgram", {"three", "pause"}, 3},
                      StatusCase{"LaterSuccess", {"three", "ok"}, 0},
                      StatusCase{"LaterFailure", {"ok", "three", "pause"}, 3},
                      StatusCase{"MissingLast", {"ok", "zelmissing"}, 127},
                      StatusCase{"SuccessAfterMissing", {"zelmissing", "ok"}, 0},
                      StatusCase{"NotUnderstoodLast", {"ok", "ok %1"}, 1},
                      StatusCase{"EndedBySignal", {"terminated"}, 128 + 15},
                      // An interrupt has its usual effect on the program.
                      StatusCase{"EndedByInterrupt", {"interrupted", "pause"}, 128 + 2}),
    [](const auto& test) { return test.param.name; });

TEST(ZelbatchProgram, InterruptWhileAProgramRunsLeavesTheFollowingLinesToRun) {
    BatchSandbox sandbox;
    sandbox.writeStandIn("work/interrupter", "interrupter", 0, "kill -INT $PPID");
    sandbox.writeStandIn("work/ok", "ok");
    const auto outcome = sandbox.run({.batch = crlfLines({"interrupter", "ok", "pause"})});
    EXPECT_EQ(outcome.exitStatus, 0) << outcome.standardError;
    EXPECT_EQ(sandbox.record(), recorded("interrupter", sandbox.root() / "work", {}) +
                                    recorded("ok", sandbox.root() / "work", {}));
    EXPECT_TRUE(endsWithPause(outcome.standardOutput)) << outcome.standardOutput;
}

TEST(ZelbatchProgram, PauseTakesExactlyOneByteOfInput) {
    BatchSandbox sandbox;
    sandbox.writeStandIn("work/reader", "reader", 0, "printf 'input: %s\\n' \"$(cat)\"");
    const auto outcome = sandbox.run({.batch = crlfLines({"pause", "reader"}), .input = "kept"});
    EXPECT_EQ(outcome.exitStatus, 0) << outcome.standardError;
    EXPECT_EQ(sandbox.record(), recorded("reader", sandbox.root() / "work", {}) + "input: ept\n");
}

TEST(ZelbatchProgram, LineNotUnderstoodIsReportedAndTheNextLinesRun) {
    BatchSandbox sandbox;
    sandbox.writeStandIn("work/ok", "ok");
    const auto outcome = sandbox.run(
        {.batch = crlfLines({"ok %PATH%", "ok 10 20 > out.txt", "ok \"a b", "ok next"})});
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.standardError,
              "zelbatch: line 1 not understood, so not run: a \"%\" that is not part of \"%%\" "
              "(nothing is expanded)\n"
              "zelbatch: line 2 not understood, so not run: \">\" outside double quotes\n"
              "zelbatch: line 3 not understood, so not run: a double quote that is not closed\n");
    EXPECT_EQ(sandbox.record(), recorded("ok", sandbox.root() / "work", {"next"}));
    EXPECT_FALSE(sandbox.exists("work/out.txt"));
}

struct UsageCase {
    std::string name;
    std::vector<std::string> arguments;
    int exitStatus;
    std::string mentions;
};

void PrintTo(const UsageCase& usageCase, std::ostream* out) {
    *out << usageCase.name;
}

class WrongCommandLines : public ::testing::TestWithParam<UsageCase> {};

TEST_P(WrongCommandLines, GiveOneLineAndAFailingStatus) {
    BatchSandbox sandbox;
    sandbox.writeStandIn("work/ok", "ok");
    const auto outcome =
        sandbox.run({.batch = crlfLines({"ok"}), .arguments = GetParam().arguments});
    EXPECT_EQ(outcome.exitStatus, GetParam().exitStatus);
    EXPECT_TRUE(isOneLine(outcome.standardError)) << outcome.standardError;
    EXPECT_NE(outcome.standardError.find(GetParam().mentions), std::string::npos)
        << outcome.standardError;
    EXPECT_EQ(outcome.standardOutput, "");
    EXPECT_EQ(sandbox.record(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, WrongCommandLines,
    ::testing::Values(UsageCase{"NoFile", {}, 2, "usage: zelbatch FILE"},
                      UsageCase{"TwoFiles", {"run.bat", "run.bat"}, 2, "usage: zelbatch FILE"},
                      UsageCase{"MissingFile", {"no such.bat"}, 1, "'no such.bat'"},
                      UsageCase{"Folder", {"."}, 1, "'.'"},
                      UsageCase{"SourceWithoutEnd", {"/dev/zero"}, 1, "'/dev/zero'"}),
    [](const auto& test) { return test.param.name; });

}  // namespace
