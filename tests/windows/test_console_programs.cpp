// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows builds of the console programs, run for real: the golden cases,
// drive letters and roots, blanks and characters beyond ASCII in paths, where
// the result files go and what is handed to the shell's "open".
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "golden_runs.h"
#include "windows_sandbox.h"

namespace {

namespace fs = std::filesystem;
using wintest::RunResult;
using wintest::Sandbox;
using zeltest::GoldenRun;

const fs::path zelbrackets = ZELBRACKETS_EXE;
const fs::path zelcrossref = ZELCROSSREF_EXE;
constexpr const char* reportFile = "brackets-result.txt";
constexpr const char* listingFile = "crossref-result.txt";

void expectNormalEnd(const RunResult& run) {
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0u) << run.standardError;
}

std::string utf8Of(const fs::path& path) {
    return wintest::utf8Of(path);
}

// Golden cases

class BracketsGoldenFiles : public ::testing::TestWithParam<GoldenRun> {};

TEST_P(BracketsGoldenFiles, WriteTheExpectedReportPrintNothingAndOpenNothing) {
    const Sandbox sandbox;
    const auto& [golden, ending] = GetParam();
    sandbox.write("prog.zel", zeltest::withLineEndings(golden.source, ending));
    const auto run = sandbox.run(zelbrackets, {"prog.zel"});
    expectNormalEnd(run);
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_EQ(sandbox.read(reportFile), golden.expected);
    EXPECT_EQ(sandbox.openedFiles(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, BracketsGoldenFiles,
                         ::testing::ValuesIn(zeltest::goldenRuns(ZELBRACKETS_CASES)),
                         zeltest::goldenRunName);

class CrossrefGoldenFiles : public ::testing::TestWithParam<GoldenRun> {};

// Standard output is binary: the block's CR LF arrive as they are, never as
// CR CR LF.
TEST_P(CrossrefGoldenFiles, WriteTheListingPrintTheBlockInBinaryAndOpenTheListing) {
    const Sandbox sandbox;
    const auto& [golden, ending] = GetParam();
    const std::string argument = golden.name + ".zel";
    sandbox.write(argument, zeltest::withLineEndings(golden.source, ending));
    const auto run = sandbox.run(zelcrossref, {argument});
    expectNormalEnd(run);
    EXPECT_EQ(run.standardError, "");
    EXPECT_EQ(sandbox.read(listingFile), golden.expected);
    EXPECT_EQ(run.standardOutput, zeltest::printedBlockOf(golden.expected));
    EXPECT_EQ(sandbox.openedFiles(), std::vector{utf8Of(sandbox.root() / listingFile)});
}

INSTANTIATE_TEST_SUITE_P(Cases, CrossrefGoldenFiles,
                         ::testing::ValuesIn(zeltest::goldenRuns(ZELCROSSREF_CASES)),
                         zeltest::goldenRunName);

// Where the listing goes, for paths as a Windows user writes them

struct PlacementCase {
    std::string name;
    std::string source;      // where the source file is, below the sandbox unless absolute
    std::string argument;    // as typed; "<root>" stands for the sandbox's folder
    std::string listingDir;  // where the listing must be, as the source
    std::vector<std::string> workFiles = {"earlier.txt"};  // then in the working directory
};

void PrintTo(const PlacementCase& placement, std::ostream* out) {
    *out << placement.name;
}

std::string withRoot(std::string text, const Sandbox& sandbox) {
    const std::string root = utf8Of(sandbox.root());
    for (auto at = text.find("<root>"); at != std::string::npos; at = text.find("<root>")) {
        text.replace(at, 6, root);
    }
    return text;
}

class ListingPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(ListingPlacement, ListingGoesBesideTheSourceNamedAsTypedAndIsOpened) {
    const Sandbox sandbox;
    const PlacementCase& placement = GetParam();
    sandbox.write("work/earlier.txt", "");
    sandbox.write(wintest::pathFromUtf8(placement.source), "a b\n");
    const std::string argument = withRoot(placement.argument, sandbox);
    const auto run = sandbox.run(zelcrossref, {argument}, "work");
    expectNormalEnd(run);
    const fs::path listing =
        sandbox.root() / wintest::pathFromUtf8(placement.listingDir) / listingFile;
    EXPECT_EQ(zeltest::readBytes(listing),
              zeltest::listingText(argument, "a  :  1 \r\nb  :  1 \r\n", "1  a b\r\n"));
    EXPECT_EQ(sandbox.fileNames("work"), placement.workFiles);
    EXPECT_EQ(sandbox.openedFiles(), std::vector{utf8Of(listing.lexically_normal())});
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ListingPlacement,
    ::testing::Values(
        PlacementCase{"DriveLetterPath", "src/prog.zel", "<root>\\src\\prog.zel", "src"},
        PlacementCase{"ForwardSlashes", "src/prog.zel", "<root>/src/prog.zel", "src"},
        PlacementCase{"RelativeWithBackslashes", "src/prog.zel", "..\\src\\prog.zel", "src"},
        PlacementCase{"BlanksInFolderAndName", "my programs/first try.zel",
                      "<root>\\my programs\\first try.zel", "my programs"},
        PlacementCase{"BeyondTheAnsiCodePage", "J\xC3\xBCrgen \xE6\x97\xA5\xE6\x9C\xAC/a.zel",
                      "<root>\\J\xC3\xBCrgen \xE6\x97\xA5\xE6\x9C\xAC\\a.zel",
                      "J\xC3\xBCrgen \xE6\x97\xA5\xE6\x9C\xAC"},
        PlacementCase{"NoFolderMeansTheWorkingDirectory",
                      "work/prog.zel",
                      "prog.zel",
                      "work",
                      {listingFile, "earlier.txt", "prog.zel"}}),
    [](const auto& test) { return test.param.name; });

// The drive D: of the tests' Wine prefix is a folder of the build: its root
// is theirs.
TEST(DriveRoot, TheListingOfAFileInARootIsInThatRoot) {
    const Sandbox sandbox;
    const fs::path source = L"D:\\demo.zel";
    const fs::path listing = L"D:\\crossref-result.txt";
    fs::remove(listing);
    sandbox.write(source, "a\r\n");
    const auto run = sandbox.run(zelcrossref, {"D:\\demo.zel"});
    expectNormalEnd(run);
    EXPECT_EQ(zeltest::readBytes(listing),
              zeltest::listingText("D:\\demo.zel", "a  :  1 \r\n", "1  a\r\n"));
    EXPECT_EQ(sandbox.openedFiles(), std::vector<std::string>{"D:\\crossref-result.txt"});
    EXPECT_FALSE(sandbox.exists(listingFile));
    fs::remove(source);
    fs::remove(listing);
}

TEST(DriveRoot, TheBracketReportOfAFileInARootStaysInTheWorkingDirectory) {
    const Sandbox sandbox;
    const fs::path source = L"D:\\brackets demo.zel";
    sandbox.write(source, "a [\r\n");
    const auto run = sandbox.run(zelbrackets, {"D:\\brackets demo.zel"});
    fs::remove(source);
    expectNormalEnd(run);
    EXPECT_EQ(sandbox.read(reportFile),
              "Superficial Brackets Check:\r\nMore opening  [ than closing ones.\r\n\r\n");
    EXPECT_FALSE(fs::exists(L"D:\\brackets-result.txt"));
    EXPECT_EQ(sandbox.openedFiles(), std::vector<std::string>{});
}

// Error reports: in the working directory, the path as typed, handed to "open"

struct ErrorCase {
    std::string name;
    const fs::path* program;
    std::vector<std::string> arguments;
    std::string expected;  // "<root>" stands for the sandbox's folder
};

void PrintTo(const ErrorCase& errorCase, std::ostream* out) {
    *out << errorCase.name;
}

class ErrorReports : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorReports, GoToTheWorkingDirectoryAndAreOpened) {
    const Sandbox sandbox;
    const ErrorCase& errorCase = GetParam();
    sandbox.write("src/prog.zel", "a b\n");
    sandbox.write("work/.keep", "");
    std::vector<std::string> arguments;
    for (const auto& argument : errorCase.arguments) {
        arguments.push_back(withRoot(argument, sandbox));
    }
    const auto run = sandbox.run(*errorCase.program, arguments, "work");
    expectNormalEnd(run);
    EXPECT_EQ(run.standardOutput, "");
    const std::string file = errorCase.program == &zelbrackets ? reportFile : listingFile;
    EXPECT_EQ(sandbox.read(fs::path("work") / file), withRoot(errorCase.expected, sandbox));
    EXPECT_FALSE(sandbox.exists(fs::path("src") / file));
    EXPECT_EQ(sandbox.openedFiles(), std::vector{utf8Of(sandbox.root() / "work" / file)});
}

const std::string bracketsWrongCount =
    "Superficial Brackets Check:\r\nBracket Check:    needs 1 parameter only.\r\n";
const std::string crossrefWrongCount =
    "Cross-reference:\r\nCrossRef:    needs 1 parameter only.\r\n";

std::string bracketsNotFound(const std::string& argument) {
    return "Superficial Brackets Check:\r\nBracket Check:  Parameter 1: " + argument +
           " - file not found!\r\n";
}

std::string crossrefNotFound(const std::string& argument) {
    return "Cross-reference:\r\nCrossRef:  Crossref: Parameter 1: " + argument +
           " - file not found!\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ErrorReports,
    ::testing::Values(
        ErrorCase{"BracketsNoArgument", &zelbrackets, {}, bracketsWrongCount},
        ErrorCase{"CrossrefNoArgument", &zelcrossref, {}, crossrefWrongCount},
        ErrorCase{
            "CrossrefTwoArguments", &zelcrossref, {"..\\src\\prog.zel", "x"}, crossrefWrongCount},
        ErrorCase{"CrossrefEmptyArgument", &zelcrossref, {""}, crossrefNotFound("")},
        ErrorCase{"BracketsMissingFileOnADriveLetterPath",
                  &zelbrackets,
                  {"<root>\\src\\none.zel"},
                  bracketsNotFound("<root>\\src\\none.zel")},
        ErrorCase{"CrossrefMissingFileWithBlanks",
                  &zelcrossref,
                  {"C:\\no such\\file.zel"},
                  crossrefNotFound("C:\\no such\\file.zel")},
        ErrorCase{"CrossrefFolder", &zelcrossref, {"..\\src"}, crossrefNotFound("..\\src")},
        ErrorCase{"CrossrefDriveRootIsAFolder", &zelcrossref, {"D:\\"}, crossrefNotFound("D:\\")},
        ErrorCase{"BracketsMissingFileBeyondTheAnsiCodePage",
                  &zelbrackets,
                  {"J\xC3\xBCrgen\\\xE6\x97\xA5.zel"},
                  bracketsNotFound("J\xC3\xBCrgen\\\xE6\x97\xA5.zel")}),
    [](const auto& test) { return test.param.name; });

// Failures: one line on standard error, naming the file, nothing opened

TEST(Failures, AListingThatCannotBeWrittenEndsTheProgramWithOneLineAndOpensNothing) {
    const Sandbox sandbox;
    sandbox.write("prog.zel", "a b\n");
    sandbox.write(fs::path(listingFile) / "earlier", "kept");
    const auto run = sandbox.run(zelcrossref, {"prog.zel"});
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_TRUE(
        run.standardError.starts_with("zelcrossref: cannot write '.\\crossref-result.txt': "))
        << run.standardError;
    EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1)
        << run.standardError;
    EXPECT_TRUE(run.standardError.ends_with("\r\n")) << run.standardError;
    EXPECT_EQ(sandbox.fileNames(), (std::vector<std::string>{listingFile, "prog.zel"}));
    EXPECT_EQ(sandbox.openedFiles(), std::vector<std::string>{});
}

}  // namespace
