// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "program_lookup.h"

namespace {

namespace fs = std::filesystem;
using zelbatch::FileKind;
using zelbatch::findProgram;
using zelbatch::LookupOutcome;

struct LookupCase {
    std::string name;
    std::string programName;                // as the batch line gives it
    std::map<std::string, FileKind> files;  // what stands where; anything else is missing
    LookupOutcome outcome;
    std::string file;  // the program found, or the file that may not run
};

void PrintTo(const LookupCase& lookupCase, std::ostream* out) {
    *out << lookupCase.name;
}

class Lookups : public ::testing::TestWithParam<LookupCase> {};

// Working directory /work, zelbatch in /tools, PATH with two folders.
TEST_P(Lookups, FindTheFirstRunnableFileInOrder) {
    const zelbatch::SearchPlaces places{"/work", fs::path("/tools"), "/p1:/p2"};
    const auto& files = GetParam().files;
    const auto probe = [&files](const fs::path& file) {
        const auto found = files.find(file.lexically_normal().string());
        return found == files.end() ? FileKind::Missing : found->second;
    };
    const auto lookup = findProgram(GetParam().programName, places, probe);
    EXPECT_EQ(lookup.outcome, GetParam().outcome);
    EXPECT_EQ(lookup.file.lexically_normal().string(), GetParam().file);
}

constexpr auto runnable = FileKind::Runnable;
constexpr auto notRunnable = FileKind::NotRunnable;
constexpr auto found = LookupOutcome::Found;

INSTANTIATE_TEST_SUITE_P(
    Table, Lookups,
    ::testing::Values(
        LookupCase{"ExeThatExistsIsTaken",
                   "zelcrossref.exe",
                   {{"/work/zelcrossref.exe", runnable}, {"/work/zelcrossref", runnable}},
                   found,
                   "/work/zelcrossref.exe"},
        LookupCase{"ExeTakenWithoutItsEnding",
                   "zelcrossref.exe",
                   {{"/work/zelcrossref", runnable}},
                   found,
                   "/work/zelcrossref"},
        LookupCase{"EndingInAnyCase",
                   "zelcrossref.EXE",
                   {{"/work/zelcrossref", runnable}},
                   found,
                   "/work/zelcrossref"},
        LookupCase{"WorkingDirectoryBeforeOwnFolder",
                   "zelcrossref.exe",
                   {{"/work/zelcrossref", runnable}, {"/tools/zelcrossref", runnable}},
                   found,
                   "/work/zelcrossref"},
        LookupCase{"OwnFolderBeforePath",
                   "zelcrossref.exe",
                   {{"/tools/zelcrossref", runnable}, {"/p1/zelcrossref", runnable}},
                   found,
                   "/tools/zelcrossref"},
        LookupCase{"PathFoldersInOrder",
                   "zelcrossref.exe",
                   {{"/p2/zelcrossref", runnable}, {"/p1/zelcrossref.exe", runnable}},
                   found,
                   "/p1/zelcrossref.exe"},
        LookupCase{"NameWithoutExeLookedForOnlyAsWritten",
                   "zelmar",
                   {{"/work/zelmar.exe", runnable}, {"/p2/zelmar", runnable}},
                   found,
                   "/p2/zelmar"},
        LookupCase{"NotRunnableFilePassedOver",
                   "zelmar",
                   {{"/work/zelmar", notRunnable}, {"/p1/zelmar", runnable}},
                   found,
                   "/p1/zelmar"},
        LookupCase{"OnlyNotRunnableFilesNameTheFirst",
                   "zelmar.exe",
                   {{"/tools/zelmar", notRunnable}, {"/p2/zelmar.exe", notRunnable}},
                   LookupOutcome::NotRunnable,
                   "/tools/zelmar"},
        LookupCase{"AbsolutePathIsNotSearched",
                   "/opt/z/zelmar.exe",
                   {{"/opt/z/zelmar", runnable}, {"/work/zelmar", runnable}},
                   found,
                   "/opt/z/zelmar"},
        LookupCase{"RelativePathFromTheWorkingDirectoryOnly",
                   "sub dir/zelmar.exe",
                   {{"/p1/sub dir/zelmar", runnable}, {"/work/sub dir/zelmar", runnable}},
                   found,
                   "/work/sub dir/zelmar"},
        LookupCase{"PathMissingEverywhere",
                   "./zelmar",
                   {{"/tools/zelmar", runnable}},
                   LookupOutcome::NotFound,
                   ""},
        LookupCase{"NameMissingEverywhere", "zelmar.exe", {}, LookupOutcome::NotFound, ""},
        LookupCase{"EmptyName", "", {{"/work/", runnable}}, LookupOutcome::NotFound, ""},
        LookupCase{"EndingAloneIsAName",
                   ".exe",
                   {{"/work/", runnable}, {"/p1/.exe", runnable}},
                   found,
                   "/p1/.exe"}),
    [](const auto& test) { return test.param.name; });

TEST(LookupPlaces, EmptyAndRelativePathEntriesAreTakenFromTheWorkingDirectory) {
    const auto probe = [](const fs::path& file) {
        return file.lexically_normal() == "/work/bin/zelmar" ? FileKind::Runnable
                                                             : FileKind::Missing;
    };
    const zelbatch::SearchPlaces places{"/work", std::nullopt, "::bin"};
    const auto lookup = findProgram("zelmar", places, probe);
    EXPECT_EQ(lookup.outcome, found);
    EXPECT_EQ(lookup.file.lexically_normal(), "/work/bin/zelmar");
}

TEST(LookupPlaces, UnknownOwnFolderAndEmptyPathLeaveTheWorkingDirectory) {
    const auto probe = [](const fs::path& file) {
        return file.parent_path() == "/work" ? FileKind::Missing : FileKind::Runnable;
    };
    const zelbatch::SearchPlaces places{"/work", std::nullopt, ""};
    EXPECT_EQ(findProgram("zelmar", places, probe).outcome, LookupOutcome::NotFound);
}

}  // namespace
