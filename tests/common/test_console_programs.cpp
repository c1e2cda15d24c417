// SPDX-License-Identifier: GPL-3.0-or-later
// Both console programs, built and run for real in a temporary folder, on the
// cases where they behave alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "console_sandbox.h"
#include "program_checks.h"

namespace {

namespace fs = std::filesystem;
using zeltest::ConsoleSandbox;
using zeltest::ProgramRun;

struct ConsoleProgram {
    std::string name;
    fs::path path;
    std::string resultFile;
};

const ConsoleProgram zelbrackets{"zelbrackets", ZELBRACKETS_PATH, "brackets-result.txt"};
const ConsoleProgram zelcrossref{"zelcrossref", ZELCROSSREF_PATH, "crossref-result.txt"};

// A limit on the program's memory and the largest source it leaves room for.
struct MemoryLimitCase {
    const ConsoleProgram* program;
    std::string limit;
    std::string largestSource;
};

void PrintTo(const MemoryLimitCase& limitCase, std::ostream* out) {
    *out << limitCase.program->name << " " << limitCase.limit;
}

class SourcesBeyondTheMemory : public ::testing::TestWithParam<MemoryLimitCase> {};

TEST_P(SourcesBeyondTheMemory, EndWithStatus1AndOneLineNamingTheFileBeforeTheMemoryIsUsedUp) {
    if (zeltest::addressSanitizerBuild) {
        GTEST_SKIP() << "no memory limit leaves room for the sanitizer's shadow memory";
    }
    const auto& [program, limit, largestSource] = GetParam();
    ConsoleSandbox sandbox;
    sandbox.write(program->resultFile, "earlier result");
    // Of a gigabyte, but sparse: it takes no room on the disk.
    fs::resize_file(sandbox.write("large.zel", ""), std::uintmax_t{1} << 30);
    // A device without end, and a file larger than the memory left.
    for (const std::string source : {"/dev/zero", "large.zel"}) {
        const auto run = sandbox.run(
            ProgramRun{program->path, {source}, ".", {"timeout", "30", "prlimit", limit}});
        EXPECT_EQ(run.exitStatus, 1) << source;
        EXPECT_EQ(run.standardError, program->name + ": cannot read '" + source +
                                         "': more than the " + largestSource +
                                         " that fit in this program's memory\n");
        EXPECT_EQ(run.standardOutput, "");
        EXPECT_EQ(sandbox.read(program->resultFile), "earlier result");
        EXPECT_EQ(sandbox.fileNames(),
                  (std::vector<std::string>{program->resultFile, "large.zel"}));
    }
    EXPECT_TRUE(sandbox.nothingOpened());
}

// The checker keeps only a piece of its source at a time; the
// cross-referencer needs up to four times its source's size.
INSTANTIATE_TEST_SUITE_P(
    Table, SourcesBeyondTheMemory,
    ::testing::Values(MemoryLimitCase{&zelbrackets, "--as=200000000", "200 MB"},
                      MemoryLimitCase{&zelbrackets, "--data=200000000", "200 MB"},
                      MemoryLimitCase{&zelcrossref, "--as=200000000", "50 MB"},
                      MemoryLimitCase{&zelcrossref, "--data=200000000", "50 MB"}),
    [](const auto& test) {
        return test.param.program->name +
               (test.param.limit.starts_with("--as") ? "AddressSpace" : "Data");
    });

}  // namespace
