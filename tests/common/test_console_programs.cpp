// SPDX-License-Identifier: GPL-3.0-or-later
// Both console programs, built and run for real in a temporary folder, on the
// cases where they behave alike: error reports, files that cannot be read or
// written, FIFOs, runs at once in one folder and sources beyond the memory.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "console_sandbox.h"
#include "fifo_writer.h"
#include "program_checks.h"

namespace {

namespace fs = std::filesystem;
using zeltest::ConsoleSandbox;
using zeltest::expectFailureNaming;
using zeltest::ProgramRun;

struct ConsoleProgram {
    std::string name;
    fs::path path;
    std::string resultFile;
    std::string wrongCount;      // the error report of a wrong command line
    std::string notFoundBefore;  // what comes before the argument in a "file not found" report
    // The report on fifoSource(), where it is short enough to be written here.
    std::optional<std::string> fifoResult;

    std::string notFound(const std::string& argument) const {
        return notFoundBefore + argument + " - file not found!\r\n";
    }
};

const ConsoleProgram zelbrackets{
    "zelbrackets",
    ZELBRACKETS_PATH,
    "brackets-result.txt",
    "Superficial Brackets Check:\r\nBracket Check:    needs 1 parameter only.\r\n",
    "Superficial Brackets Check:\r\nBracket Check:  Parameter 1: ",
    "Superficial Brackets Check:\r\nMore opening  [ than closing ones.\r\n\r\n",
};
const ConsoleProgram zelcrossref{
    "zelcrossref",
    ZELCROSSREF_PATH,
    "crossref-result.txt",
    "Cross-reference:\r\nCrossRef:    needs 1 parameter only.\r\n",
    "Cross-reference:\r\nCrossRef:  Crossref: Parameter 1: ",
    std::nullopt,  // its listing holds the whole source
};
const ConsoleProgram* const programs[] = {&zelbrackets, &zelcrossref};

std::string programName(const ::testing::TestParamInfo<const ConsoleProgram*>& test) {
    return test.param->name;
}

// Tables of each program with each case of a kind that has a name.
template <class Case>
using ProgramCaseTest = ::testing::TestWithParam<std::tuple<const ConsoleProgram*, Case>>;

template <class Case, std::size_t count>
auto eachProgramWith(const Case (&cases)[count]) {
    return ::testing::Combine(::testing::ValuesIn(programs), ::testing::ValuesIn(cases));
}

template <class Case>
std::string programAndCaseName(
    const ::testing::TestParamInfo<std::tuple<const ConsoleProgram*, Case>>& test) {
    return std::get<0>(test.param)->name + "_" + std::get<1>(test.param).name;
}

// Lines of which each holds an odd number of double quotes: every program's
// result on them is longer than the source's line count, a report a finding
// for each line, a listing a numbered copy.
std::string linesWithAQuote(int count) {
    std::string lines;
    for (int line = 0; line < count; ++line) {
        lines += "x \"\n";
    }
    return lines;
}

// Less than a pipe holds: written and closed at once.
std::string fifoSource() {
    return zeltest::generatedProgram(20000, 5) + "[\n";
}

// Error reports

struct ErrorCase {
    std::string name;
    std::vector<std::string> arguments;
    std::optional<std::string> missing;  // the argument reported as not found, if any
};

void PrintTo(const ErrorCase& errorCase, std::ostream* out) {
    *out << errorCase.name;
}

const ErrorCase errorCases[] = {
    {"NoArgument", {}, std::nullopt},
    {"TwoArguments", {"../src/prog.zel", "x"}, std::nullopt},
    {"PathWithBlanksUnquoted", {"../src/my", "prog.zel"}, std::nullopt},
    {"MissingFile", {"no such.zel"}, "no such.zel"},
    {"Directory", {"../src"}, "../src"},
};

class ErrorReports : public ::testing::TestWithParam<std::tuple<const ConsoleProgram*, ErrorCase>> {
};

TEST_P(ErrorReports, GoToTheWorkingDirectoryAndAreOpened) {
    const auto& [program, errorCase] = GetParam();
    ConsoleSandbox sandbox;
    sandbox.write("src/prog.zel", "a [\n");
    sandbox.write("work/.keep", "");
    const auto run = sandbox.run(program->path, errorCase.arguments, "work");
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_EQ(sandbox.read(fs::path("work") / program->resultFile),
              errorCase.missing ? program->notFound(*errorCase.missing) : program->wrongCount);
    EXPECT_FALSE(sandbox.exists(fs::path("src") / program->resultFile));
    EXPECT_EQ(sandbox.openedFiles(),
              std::vector<std::string>{(fs::path(".") / program->resultFile).string()});
}

INSTANTIATE_TEST_SUITE_P(Table, ErrorReports, eachProgramWith(errorCases),
                         programAndCaseName<ErrorCase>);

// Results that cannot be written

class ResultInTheWay : public ::testing::TestWithParam<const ConsoleProgram*> {};

TEST_P(ResultInTheWay, FailsLoudlyAndKeepsWhatWasThere) {
    const ConsoleProgram& program = *GetParam();
    ConsoleSandbox sandbox;
    sandbox.write("prog.zel", "a [\n");
    // A folder in the way of the result file: unwritable even for root.
    sandbox.write(fs::path(program.resultFile) / "earlier", "kept");
    const auto run = sandbox.run(program.path, {"prog.zel"});
    expectFailureNaming(run, program.resultFile);
    EXPECT_EQ(sandbox.read(fs::path(program.resultFile) / "earlier"), "kept");
    EXPECT_EQ(sandbox.fileNames(), (std::vector<std::string>{program.resultFile, "prog.zel"}));
    EXPECT_TRUE(sandbox.nothingOpened());
}

INSTANTIATE_TEST_SUITE_P(Programs, ResultInTheWay, ::testing::ValuesIn(programs), programName);

// A way the result file cannot be written, and the system's reason.
struct WriteFailure {
    std::string name;
    std::vector<std::string> launcher;
    std::string reason;
};

void PrintTo(const WriteFailure& failure, std::ostream* out) {
    *out << failure.name;
}

// For a result file longer than 1000 bytes: the line on standard error is shorter.
const WriteFailure writeFailures[] = {
    {"FileSizeLimit", {"prlimit", "--fsize=1000"}, "File too large"},
    {"FullDiskAtClose", zeltest::failingClose(ENOSPC), "No space left on device"},
};

class WriteFailures : public ProgramCaseTest<WriteFailure> {};

TEST_P(WriteFailures, GiveTheSystemsReasonKeepTheEarlierResultAndLeaveNoTemporaryFile) {
    const auto& [program, failure] = GetParam();
    ConsoleSandbox sandbox;
    sandbox.write("prog.zel", linesWithAQuote(200));
    sandbox.write(program->resultFile, "earlier result");
    const auto run = sandbox.run(ProgramRun{program->path, {"prog.zel"}, ".", failure.launcher});
    expectFailureNaming(run, program->resultFile);
    EXPECT_NE(run.standardError.find(failure.reason), std::string::npos) << run.standardError;
    EXPECT_EQ(sandbox.read(program->resultFile), "earlier result");
    EXPECT_EQ(sandbox.fileNames(), (std::vector<std::string>{program->resultFile, "prog.zel"}));
    EXPECT_TRUE(sandbox.nothingOpened());
}

INSTANTIATE_TEST_SUITE_P(Table, WriteFailures, eachProgramWith(writeFailures),
                         programAndCaseName<WriteFailure>);

// Sources that cannot be read

// A source that exists and is no folder, but cannot be read, even by root.
struct Unreadable {
    std::string name;
    bool socket;  // a socket made for the test, else a file of the system's
};

void PrintTo(const Unreadable& unreadable, std::ostream* out) {
    *out << unreadable.name;
}

const Unreadable unreadableSources[] = {{"ProcessMemory", false}, {"Socket", true}};

// A socket bound to `file` while it lives.
class BoundSocket {
public:
    explicit BoundSocket(const fs::path& file) : m_handle(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (m_handle < 0 || file.string().size() >= sizeof address.sun_path) {
            throw std::runtime_error("cannot make a socket at " + file.string());
        }
        std::strcpy(address.sun_path, file.c_str());
        if (::bind(m_handle, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            throw std::runtime_error("cannot bind a socket to " + file.string());
        }
    }
    ~BoundSocket() { ::close(m_handle); }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;

private:
    int m_handle;
};

class UnreadableSources : public ProgramCaseTest<Unreadable> {};

TEST_P(UnreadableSources, FailWithOneLineNamingThemAndKeepTheEarlierResult) {
    const auto& [program, unreadable] = GetParam();
    ConsoleSandbox sandbox;
    sandbox.write(program->resultFile, "earlier result");
    std::optional<BoundSocket> socket;
    std::string source = "/proc/self/mem";
    if (unreadable.socket) {
        source = "prog.zel";
        socket.emplace(sandbox.root() / source);
    }
    const auto run = sandbox.run(program->path, {source});
    expectFailureNaming(run, source);
    EXPECT_EQ(sandbox.read(program->resultFile), "earlier result");
    EXPECT_TRUE(sandbox.nothingOpened());
}

INSTANTIATE_TEST_SUITE_P(Table, UnreadableSources, eachProgramWith(unreadableSources),
                         programAndCaseName<Unreadable>);

// FIFOs and runs at once

class SourcesAndRuns : public ::testing::TestWithParam<const ConsoleProgram*> {};

TEST_P(SourcesAndRuns, AFifoIsReadOnceToItsEnd) {
    const ConsoleProgram& program = *GetParam();
    ConsoleSandbox sandbox;
    const std::string source = fifoSource();
    sandbox.write("prog.zel", source);
    const auto fromFile = sandbox.run(program.path, {"prog.zel"});
    const std::string expected = sandbox.read(program.resultFile);
    fs::remove(sandbox.root() / "prog.zel");
    fs::remove(sandbox.root() / program.resultFile);
    zeltest::RunResult run;
    {
        const zeltest::FifoWriter writer(sandbox.root() / "prog.zel", source);
        run = sandbox.run(ProgramRun{program.path, {"prog.zel"}, ".", {"timeout", "10"}});
    }
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    ASSERT_TRUE(sandbox.exists(program.resultFile));
    EXPECT_TRUE(sandbox.read(program.resultFile) == expected);
    EXPECT_TRUE(run.standardOutput == fromFile.standardOutput);
    if (program.fifoResult) {
        EXPECT_EQ(sandbox.read(program.resultFile), *program.fifoResult);
    }
}

TEST_P(SourcesAndRuns, RunsAtOnceInOneFolderLeaveOneCompleteResultOfOneOfThem) {
    const ConsoleProgram& program = *GetParam();
    // Results of megabytes, so that the runs write them at the same time.
    const std::string lines = linesWithAQuote(200000);
    ConsoleSandbox sandbox;
    sandbox.write("a.zel", lines + "[\n");
    sandbox.write("b.zel", lines + "(\n");
    std::vector<std::string> alone;
    for (const char* source : {"a.zel", "b.zel"}) {
        ASSERT_EQ(sandbox.run(program.path, {source}).exitStatus, 0);
        alone.push_back(sandbox.read(program.resultFile));
    }
    const std::vector<ProgramRun> twoSources = {{program.path, {"a.zel"}},
                                                {program.path, {"b.zel"}}};
    const std::vector<ProgramRun> eightOnOneSource(8, ProgramRun{program.path, {"b.zel"}});
    for (int round = 0; round < 10; ++round) {
        for (const auto* runs : {&twoSources, &eightOnOneSource}) {
            for (const auto& run : sandbox.runAtOnce(*runs)) {
                EXPECT_EQ(run.exitStatus, 0) << run.standardError;
            }
            const std::string result = sandbox.read(program.resultFile);
            EXPECT_TRUE(result == alone[0] || result == alone[1])
                << "round " << round << ", " << runs->size() << " runs";
            EXPECT_EQ(sandbox.fileNames(),
                      (std::vector<std::string>{"a.zel", "b.zel", program.resultFile}));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, SourcesAndRuns, ::testing::ValuesIn(programs), programName);

// Sources beyond the memory

// A limit on the program's memory and the largest source it leaves room for.
struct MemoryLimitCase {
    const ConsoleProgram* program;
    std::string limit;
    std::string largestSource;
};

void PrintTo(const MemoryLimitCase& limitCase, std::ostream* out) {
    *out << limitCase.program->name << " " << limitCase.limit;
}

// The one line on standard error for a source larger than `largestSource`.
std::string beyondTheMemoryReport(const ConsoleProgram& program, const std::string& source,
                                  const std::string& largestSource) {
    return program.name + ": cannot read '" + source + "': more than the " + largestSource +
           " that fit in this program's memory\n";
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
        EXPECT_EQ(run.standardError, beyondTheMemoryReport(*program, source, largestSource));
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
