// SPDX-License-Identifier: GPL-3.0-or-later
// The batch files of the editor's batch-line unit, run by the system's
// command interpreter as the editor on Windows has them run: in the folder
// where the editor puts them, with a stand-in for the program they start.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "batch_cases.h"
#include "golden_cases.h"
#include "windows_api.h"
#include "windows_sandbox.h"

namespace batchcases {

void PrintTo(const BatchCase& batchCase, std::ostream* out) {
    *out << batchCase.name;
}

}  // namespace batchcases

namespace {

namespace fs = std::filesystem;
using batchcases::BatchCase;
using wintest::pathFromUtf8;
using wintest::Sandbox;

const fs::path batchFiles = BATCH_FILES;
const fs::path standIn = RECORD_EXE;
const fs::path zelcrossref = ZELCROSSREF_EXE;

// The batch file of `batchCase` put where the editor puts it; returns that folder.
fs::path placeBatchFile(const BatchCase& batchCase) {
    const fs::path written = batchFiles / batchCase.name;
    const fs::path folder = pathFromUtf8(zeltest::readBytes(written / "folder"));
    fs::create_directories(folder);
    std::ofstream(folder / batchcases::batchFileName(batchCase.command), std::ios::binary)
        << zeltest::readBytes(written / "bytes");
    return folder;
}

void placeProgram(const fs::path& program, const std::string& where) {
    const fs::path target = pathFromUtf8(where);
    fs::create_directories(target.parent_path());
    fs::copy_file(program, target, fs::copy_options::overwrite_existing);
}

void placeDocument(const std::string& fileNameWithPath, std::string_view text) {
    const fs::path document = pathFromUtf8(fileNameWithPath);
    fs::create_directories(document.parent_path());
    std::ofstream(document, std::ios::binary) << text;
}

// Runs the batch file in its folder as "open" would, "pause" answered at
// once by standard input from NUL.
wintest::RunResult runBatchFile(const Sandbox& sandbox, const BatchCase& batchCase,
                                const fs::path& folder) {
    return sandbox.run(wintest::commandInterpreter(),
                       {"/c", batchcases::batchFileName(batchCase.command)}, folder);
}

class BatchLines : public ::testing::TestWithParam<BatchCase> {};

TEST_P(BatchLines, ReachTheProgramUnchanged) {
    // The batch files are written in this code page.
    ASSERT_EQ(GetOEMCP(), 437u);
    const BatchCase& batchCase = GetParam();
    const Sandbox sandbox;
    placeProgram(standIn, batchCase.program);
    placeDocument(batchCase.fileNameWithPath, "print 1\r\n");
    const fs::path folder = placeBatchFile(batchCase);

    const auto run = runBatchFile(sandbox, batchCase, folder);
    EXPECT_FALSE(run.timedOut);
    const auto records = sandbox.recordedRuns();
    ASSERT_EQ(records.size(), 1u) << run.standardOutput << run.standardError;
    EXPECT_EQ(records[0].exe, batchCase.program);
    EXPECT_EQ(records[0].cwd, batchCase.workingDirectory);
    EXPECT_EQ(records[0].arguments, batchCase.arguments);
}

INSTANTIATE_TEST_SUITE_P(Cases, BatchLines, ::testing::ValuesIn(batchcases::batchCases()),
                         [](const auto& test) { return test.param.name; });

TEST(CrossRefBatch, TheCrossReferencerInTheIdesFolderListsTheDocumentBesideIt) {
    const BatchCase& batchCase = batchcases::realCrossReferenceCase();
    const Sandbox sandbox;
    placeProgram(zelcrossref, batchCase.IDEDirectory + "\\zelcrossref.exe");
    placeDocument(batchCase.fileNameWithPath, "a b\r\n");
    const fs::path listing =
        pathFromUtf8(batchCase.fileNameWithPath).parent_path() / "crossref-result.txt";
    fs::remove(listing);
    const fs::path folder = placeBatchFile(batchCase);

    const auto run = runBatchFile(sandbox, batchCase, folder);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(
        zeltest::readBytes(listing),
        zeltest::listingText(batchCase.fileNameWithPath, "a  :  1 \r\nb  :  1 \r\n", "1  a b\r\n"));
    EXPECT_EQ(sandbox.openedFiles(), std::vector{wintest::utf8Of(listing)});
    EXPECT_FALSE(fs::exists(folder / "crossref-result.txt"));
}

}  // namespace
