// SPDX-License-Identifier: GPL-3.0-or-later
// The built program, run for real in a temporary folder.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "console_sandbox.h"
#include "golden_runs.h"

namespace {

namespace fs = std::filesystem;
using zeltest::ConsoleSandbox;
using zeltest::ErrorCase;
using zeltest::GoldenRun;

const fs::path program = ZELCROSSREF_PATH;
constexpr const char* listingFile = "crossref-result.txt";
const std::string separator =
    "----------------Input File ----------------------------------------------\r\n";
const std::string wrongCount = "Cross-reference:\r\nCrossRef:    needs 1 parameter only.\r\n";

std::string notFound(const std::string& argument) {
    return "Cross-reference:\r\nCrossRef:  Crossref: Parameter 1: " + argument +
           " - file not found!\r\n";
}

// What the program prints: the block of a listing, followed by one line end.
std::string blockOf(const std::string& listing) {
    const auto start = listing.find("\r\n\r\n") + 4;
    return listing.substr(start, listing.find(separator) - start);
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
    EXPECT_EQ(run.standardOutput, blockOf(golden.expected));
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

class ErrorReports : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorReports, GoToTheWorkingDirectoryAndAreOpened) {
    ConsoleSandbox sandbox;
    sandbox.write("src/prog.zel", "a b\n");
    sandbox.write("work/.keep", "");
    const auto run = sandbox.run(program, GetParam().arguments, "work");
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_EQ(sandbox.read(fs::path("work") / listingFile), GetParam().expected);
    EXPECT_FALSE(sandbox.exists(fs::path("src") / listingFile));
    EXPECT_EQ(sandbox.openedFiles(),
              std::vector<std::string>{(fs::path(".") / listingFile).string()});
}

INSTANTIATE_TEST_SUITE_P(
    Table, ErrorReports,
    ::testing::Values(ErrorCase{"NoArgument", {}, wrongCount},
                      ErrorCase{"TwoArguments", {"../src/prog.zel", "x"}, wrongCount},
                      ErrorCase{"PathWithBlanksUnquoted", {"../src/my", "prog.zel"}, wrongCount},
                      ErrorCase{"MissingFile", {"no such.zel"}, notFound("no such.zel")},
                      ErrorCase{"Directory", {"../src"}, notFound("../src")}),
    zeltest::errorCaseName);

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

// Each failure: status not 0, one line on standard error naming the file,
// nothing printed, nothing opened.
void expectFailureNaming(const zeltest::RunResult& run, const std::string& file) {
    EXPECT_NE(run.exitStatus, 0);
    EXPECT_NE(run.standardError.find(file), std::string::npos) << run.standardError;
    EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1)
        << run.standardError;
    EXPECT_EQ(run.standardOutput, "");
}

TEST(ZelcrossrefFailures, ListingThatCannotBeReplacedKeepsWhatWasThere) {
    // A folder in the way of the listing or of its temporary file: writing
    // fails even for root.
    const struct {
        fs::path blocker;
        bool earlierListing;
    } cases[] = {{fs::path(listingFile) / "earlier", false},
                 {fs::path(std::string(listingFile) + ".partial") / "earlier", true}};
    for (const auto& [blocker, earlierListing] : cases) {
        ConsoleSandbox sandbox;
        sandbox.write("prog.zel", "a b\n");
        sandbox.write(blocker, "kept");
        if (earlierListing) {
            sandbox.write(listingFile, "earlier listing");
        }
        const auto run = sandbox.run(program, {"prog.zel"});
        expectFailureNaming(run, listingFile);
        EXPECT_EQ(sandbox.read(blocker), "kept");
        if (earlierListing) {
            EXPECT_EQ(sandbox.read(listingFile), "earlier listing");
        } else {
            EXPECT_FALSE(sandbox.exists(std::string(listingFile) + ".partial"));
        }
        EXPECT_TRUE(sandbox.nothingOpened());
    }
}

TEST(ZelcrossrefFailures, SourceThatCannotBeReadKeepsTheEarlierListing) {
    ConsoleSandbox sandbox;
    sandbox.write(listingFile, "earlier listing");
    // A socket exists and is no folder, but opening it for reading fails, even
    // for root.
    const fs::path socketFile = sandbox.root() / "prog.zel";
    const int socketHandle = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socketHandle, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketFile.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketFile.c_str());
    ASSERT_EQ(::bind(socketHandle, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const auto run = sandbox.run(program, {"prog.zel"});
    ::close(socketHandle);
    expectFailureNaming(run, "prog.zel");
    EXPECT_EQ(sandbox.read(listingFile), "earlier listing");
    EXPECT_TRUE(sandbox.nothingOpened());
}

}  // namespace
