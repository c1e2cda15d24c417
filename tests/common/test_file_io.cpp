// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "file_io.h"

namespace fs = std::filesystem;

namespace {

class FileIo : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir =
            fs::temp_directory_path() / ("zel-fileio-" + std::to_string(std::random_device{}()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST_F(FileIo, WritesAndReadsBackEveryByte) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    zel::writeFileAtomically(m_dir / "all.bin", bytes);
    EXPECT_EQ(zel::readWholeFile(m_dir / "all.bin").view(), bytes);
}

TEST_F(FileIo, ReplacesAnExistingFileAndLeavesNoTemporary) {
    zel::writeFileAtomically(m_dir / "r.txt", "a much longer earlier content");
    zel::writeFileAtomically(m_dir / "r.txt", "new");
    EXPECT_EQ(zel::readWholeFile(m_dir / "r.txt").view(), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

TEST_F(FileIo, FailedWriteKeepsTheEarlierFileAndNamesFileAndReason) {
    // A folder in the way of the rename: the write fails even for root.
    fs::create_directories(m_dir / "taken" / "inner");
    try {
        zel::writeFileAtomically(m_dir / "taken", "x");
        FAIL() << "no error";
    } catch (const zel::FileError& error) {
        EXPECT_NE(std::string(error.what()).find("taken'"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(fs::is_directory(m_dir / "taken" / "inner"));
    EXPECT_FALSE(fs::exists(m_dir / "taken.partial"));
}

TEST_F(FileIo, WriteIntoAMissingFolderFailsWithTheSystemsReason) {
    try {
        zel::writeFileAtomically(m_dir / "no" / "such.txt", "x");
        FAIL() << "no error";
    } catch (const zel::FileError& error) {
        EXPECT_NE(std::string(error.what()).find("No such file or directory"), std::string::npos)
            << error.what();
    }
}

TEST_F(FileIo, ALargeFileIsReadWholeAndInOrder) {
    // Large enough to be read in parts, of an odd size, and no two stretches
    // alike, so a part read into the wrong place shows.
    std::string bytes((40 << 20) + 3, '\0');
    std::mt19937_64 random(7);
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    zel::writeFileAtomically(m_dir / "large.bin", bytes);
    EXPECT_TRUE(zel::readWholeFile(m_dir / "large.bin").view() == bytes);
}

#ifdef __linux__
TEST(FileIoUnknownSize, AFileWhoseSizeTheSystemDoesNotTellIsReadToItsEnd) {
    // The system gives such files a size of 0.
    ASSERT_EQ(fs::file_size("/proc/self/status"), 0u);
    const auto status = zel::readWholeFile("/proc/self/status");
    EXPECT_EQ(status.view().substr(0, 5), "Name:");
    EXPECT_EQ(status.view().back(), '\n');
}
#endif

TEST_F(FileIo, ReadingAFolderOrAMissingFileFailsWithTheReason) {
    const std::pair<fs::path, std::string> cases[] = {
        {m_dir, "Is a directory"}, {m_dir / "missing.zel", "No such file or directory"}};
    for (const auto& [path, reason] : cases) {
        try {
            zel::readWholeFile(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const zel::FileError& error) {
            EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
        }
    }
}

TEST_F(FileIo, AtomicWriterJoinsThePiecesOnCommit) {
    const std::string big(3 << 20, 'b');
    {
        zel::AtomicFileWriter writer(m_dir / "out.txt");
        writer.write("a");
        writer.write("");
        writer.write(big);
        writer.write(std::string("\0\r\n", 3));
        writer.commit();
    }
    EXPECT_EQ(zel::readWholeFile(m_dir / "out.txt").view(), "a" + big + std::string("\0\r\n", 3));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

TEST_F(FileIo, AtomicWriterWithoutCommitTheEarlierFileStaysAndNoTemporaryIsLeft) {
    zel::writeFileAtomically(m_dir / "out.txt", "earlier");
    {
        zel::AtomicFileWriter writer(m_dir / "out.txt");
        writer.write("half of the new content");
    }
    EXPECT_EQ(zel::readWholeFile(m_dir / "out.txt").view(), "earlier");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

}  // namespace
