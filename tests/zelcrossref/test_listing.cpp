// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "listing/chunked_output.h"
#include "listing/listing.h"
#include "system_faults.h"

namespace {

struct FolderCase {
    std::string argument;
    std::filesystem::path folder;
};

void PrintTo(const FolderCase& folderCase, std::ostream* out) {
    *out << folderCase.argument;
}

class ListingFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ListingFolder, IsTheFolderOfTheSourceFile) {
    EXPECT_EQ(zel::crossref::folderOf(GetParam().argument), GetParam().folder);
}

std::vector<FolderCase> folderCases() {
    std::vector<FolderCase> cases = {
        {"demo.zel", "."},
        {"./demo.zel", "."},
        {"sub/demo.zel", "sub"},
        {"../a b/demo.zel", "../a b"},
        {"d\xc3\xa9j\xc3\xa0/x.zel", std::filesystem::path(u8"d\u00e9j\u00e0")},
    };
#ifdef _WIN32
    // A drive's root keeps its separator.
    cases.push_back({"C:\\demo.zel", "C:\\"});
    cases.push_back({"C:\\code\\sum.zel", "C:\\code"});
    cases.push_back({"sub\\demo.zel", "sub"});
#else
    cases.push_back({"/demo.zel", "/"});
    cases.push_back({"/code/sum.zel", "/code"});
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, ListingFolder, ::testing::ValuesIn(folderCases()));

struct ChunkCase {
    std::vector<std::string> pieces;
    std::vector<std::string> received;  // with a chunk size of 4, after the flush
};

void PrintTo(const ChunkCase& testCase, std::ostream* out) {
    *out << ::testing::PrintToString(testCase.pieces);
}

class Chunks : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(Chunks, GatherSmallPiecesAndPassLargeOnesWhole) {
    std::vector<std::string> received;
    zel::crossref::ChunkedOutput out([&](std::string_view chunk) { received.emplace_back(chunk); },
                                     4);
    for (const auto& piece : GetParam().pieces) {
        out(piece);
    }
    out.flush();
    out.flush();
    EXPECT_EQ(received, GetParam().received);
}

INSTANTIATE_TEST_SUITE_P(Table, Chunks,
                         ::testing::Values(ChunkCase{{}, {}}, ChunkCase{{"", "a", ""}, {"a"}},
                                           ChunkCase{{"ab", "cd", "e"}, {"abcd", "e"}},
                                           ChunkCase{{"abc", "de"}, {"abc", "de"}},
                                           ChunkCase{{"ab", "123456", "c"}, {"ab", "123456", "c"}},
                                           ChunkCase{{"1234", "5678"}, {"1234", "5678"}}));

TEST(ChunksFailing, WhatTheReceiverThrowsComesBackAndNothingIsPassedOnAfterIt) {
    std::vector<std::string> received;
    zel::crossref::ChunkedOutput out(
        [&](std::string_view chunk) {
            received.emplace_back(chunk);
            if (chunk == "fail") {
                throw std::runtime_error("disk full");
            }
        },
        4);
    try {
        for (const char* piece : {"ab", "cd", "fail", "ef", "gh", "ij", "kl", "mn", "op", "qr"}) {
            out(piece);
        }
        out.flush();
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "disk full");
    }
    EXPECT_EQ(received, (std::vector<std::string>{"abcd", "fail"}));
}

// Where the receiver took each piece: "here" on the calling thread.
struct Received {
    std::string pieces;
    std::vector<std::string> where;
};

Received passOn(const std::vector<std::string>& pieces, std::size_t chunkSize) {
    Received received;
    const auto caller = std::this_thread::get_id();
    zel::crossref::ChunkedOutput out(
        [&](std::string_view chunk) {
            received.pieces.append(chunk);
            received.where.push_back(std::this_thread::get_id() == caller ? "here" : "elsewhere");
        },
        chunkSize);
    for (const auto& piece : pieces) {
        out(piece);
    }
    out.flush();
    return received;
}

TEST(ChunksOnThreads, OutputThatFitsOneChunkNeedsNoThread) {
    const Received received = passOn({"ab", "cd"}, 8);
    EXPECT_EQ(received.pieces, "abcd");
    EXPECT_EQ(received.where, std::vector<std::string>{"here"});
}

TEST(ChunksOnThreads, WhenTheSystemRefusesAThreadTheCallerPassesEverythingOn) {
    std::vector<std::string> pieces;
    std::string all;
    for (int i = 0; i < 100; ++i) {
        pieces.push_back(std::to_string(i) + ",");
        all += pieces.back();
    }
    const zeltest::ThreadAllowance noThreads(0);
    const Received received = passOn(pieces, 8);
    EXPECT_EQ(received.pieces, all);
    EXPECT_EQ(received.where, std::vector<std::string>(received.where.size(), "here"));
}

}  // namespace
