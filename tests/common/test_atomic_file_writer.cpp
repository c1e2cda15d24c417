// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "file_io.h"

namespace {

namespace fs = std::filesystem;

class AtomicFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir =
            fs::temp_directory_path() / ("zel-atomic-" + std::to_string(std::random_device{}()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST_F(AtomicFileWriterTest, JoinsThePiecesOnCommit) {
    const std::string big(3 << 20, 'b');
    {
        zel::AtomicFileWriter writer(m_dir / "out.txt");
        writer.write("a");
        writer.write("");
        writer.write(big);
        writer.write(std::string("\0\r\n", 3));
        writer.commit();
    }
    EXPECT_EQ(zel::readWholeFile(m_dir / "out.txt"), "a" + big + std::string("\0\r\n", 3));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

TEST_F(AtomicFileWriterTest, WithoutCommitTheEarlierFileStaysAndNoTemporaryIsLeft) {
    zel::writeFileAtomically(m_dir / "out.txt", "earlier");
    {
        zel::AtomicFileWriter writer(m_dir / "out.txt");
        writer.write("half of the new content");
    }
    EXPECT_EQ(zel::readWholeFile(m_dir / "out.txt"), "earlier");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

}  // namespace
