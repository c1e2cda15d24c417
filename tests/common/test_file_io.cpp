// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <tuple>

#include "fifo_writer.h"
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
    std::vector<std::string> fileNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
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

TEST_F(FileIo, WritersOfOneFileAtOnceEachHaveATemporaryFileOfTheirOwn) {
    const fs::path file = m_dir / "out.txt";
    zel::writeFileAtomically(file, "earlier");
    {
        zel::AtomicFileWriter first(file);
        zel::AtomicFileWriter second(file);
        first.write("first, the longer one");
        second.write("second");
        // Nothing is replaced, or removed, before a commit.
        EXPECT_EQ(zel::readWholeFile(file).view(), "earlier");
        first.commit();
        EXPECT_EQ(zel::readWholeFile(file).view(), "first, the longer one");
        second.commit();
    }
    EXPECT_EQ(zel::readWholeFile(file).view(), "second");
    EXPECT_EQ(fileNames(), std::vector<std::string>{"out.txt"});
}

#ifdef __linux__
TEST_F(FileIo, AFifoIsReadThroughOneHandleToItsEnd) {
    const fs::path fifo = m_dir / "fifo.zel";
    std::string content;
    for (int i = 0; content.size() < 10000; ++i) {
        content += "line " + std::to_string(i) + "\n";
    }
    const zeltest::FifoWriter writer(fifo, content);
    auto reading = std::async(std::launch::async,
                              [&] { return std::string(zel::readWholeFile(fifo).view()); });
    const bool done = reading.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!done) {
        // Let a reader that waits for a second writer see the end.
        while (::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) != 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ASSERT_TRUE(done) << "the reader waited for a second writer";
    EXPECT_EQ(reading.get(), content);
}
#endif

#ifdef __linux__
// The two ways of reading a file, each giving what it read as one text.
struct Reader {
    std::string name;
    std::function<std::string(const fs::path&, std::uint64_t largestSize)> read;
};

const Reader readers[] = {
    {"Whole",
     [](const fs::path& file, std::uint64_t largestSize) {
         return std::string(zel::readWholeFile(file, largestSize).view());
     }},
    {"InPieces",
     [](const fs::path& file, std::uint64_t largestSize) {
         std::string text;
         zel::readFileInPieces(file, largestSize, [&](std::string_view piece) { text += piece; });
         return text;
     }},
};

std::string refusal(const Reader& reader, const fs::path& file, std::uint64_t largestSize) {
    try {
        reader.read(file, largestSize);
    } catch (const zel::FileError& error) {
        return error.what();
    }
    return "no error";
}

// A file of known size, and one whose size is known only at its end.
enum class SourceKind { RegularFile, Fifo };

class SizeBounds : public FileIo,
                   public ::testing::WithParamInterface<std::tuple<Reader, SourceKind>> {
protected:
    // The source, ready to be read once; for a FIFO, its writer.
    std::shared_ptr<void> makeSource(const std::string& content) {
        if (std::get<SourceKind>(GetParam()) == SourceKind::RegularFile) {
            zel::writeFileAtomically(source(), content);
            return nullptr;
        }
        fs::remove(source());
        return std::make_shared<zeltest::FifoWriter>(source(), content);
    }
    fs::path source() const { return m_dir / "source.zel"; }
};

TEST_P(SizeBounds, AFileOfTheLargestSizeIsReadAndOneByteMoreIsRefused) {
    const Reader& reader = std::get<Reader>(GetParam());
    const std::string content(5000, 'x');
    {
        const auto writer = makeSource(content);
        EXPECT_EQ(reader.read(source(), 5000), content);
    }
    const auto writer = makeSource(content);
    EXPECT_EQ(refusal(reader, source(), 4999),
              "cannot read '" + source().string() +
                  "': more than the 4999 bytes that fit in this program's memory");
}

INSTANTIATE_TEST_SUITE_P(Table, SizeBounds,
                         ::testing::Combine(::testing::ValuesIn(readers),
                                            ::testing::Values(SourceKind::RegularFile,
                                                              SourceKind::Fifo)),
                         [](const auto& test) {
                             return std::get<Reader>(test.param).name +
                                    (std::get<SourceKind>(test.param) == SourceKind::Fifo
                                         ? "FromAFifo"
                                         : "FromARegularFile");
                         });

TEST(SizeBoundsOfSourcesWithoutKnownEnd, EndTheReadOnceItGoesBeyond) {
    struct Case {
        fs::path file;
        std::uint64_t largestSize;
        std::string reason;
    };
    // The system gives /proc/self/status a size of 0: it is found larger
    // only as it is read.
    const Case cases[] = {
        {"/dev/zero", 3'000'000, "more than the 3 MB that fit in this program's memory"},
        {"/proc/self/status", 10, "more than the 10 bytes that fit in this program's memory"},
    };
    for (const Reader& reader : readers) {
        for (const auto& [file, largestSize, reason] : cases) {
            EXPECT_EQ(refusal(reader, file, largestSize),
                      "cannot read '" + file.string() + "': " + reason)
                << reader.name;
        }
    }
}

TEST(LargestSourceInMemory, WithoutLimitsIsThePhysicalMemoryOverTheNeedPerByte) {
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit limit{};
        ASSERT_EQ(::getrlimit(resource, &limit), 0);
        if (limit.rlim_cur != RLIM_INFINITY) {
            GTEST_SKIP() << "the tests run under a memory limit";
        }
    }
    std::ifstream memoryInformation("/proc/meminfo");
    std::string field;
    std::uint64_t kilobytes = 0;
    memoryInformation >> field >> kilobytes;
    ASSERT_EQ(field, "MemTotal:");
    EXPECT_EQ(zel::largestSourceInMemory(1), kilobytes * 1024);
    EXPECT_EQ(zel::largestSourceInMemory(4), kilobytes * 1024 / 4);
}
#endif

}  // namespace
