// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <future>

#include "core/files/regularfile.h"
#include "qtprinting.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// Checks which files readRegularFile reads whole and which it refuses, with the reason it gives.
// The constructor fills a temporary folder with one file of each kind, and the two derived
// fixtures run their tables against it by file name. A read that succeeds replaces the caller's
// bytes; a refused one must leave them alone. The FIFO and the device link exist only outside
// Windows, so their rows are left out there as well.
class RegularFileTest : public ::testing::Test {
protected:
    RegularFileTest() {
        writeRaw(QStringLiteral("ten.zel"), "0123456789");
        writeRaw(QStringLiteral("empty.zel"), "");
        EXPECT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("folder.zel")));
#ifndef _WIN32
        EXPECT_EQ(mkfifo(QFile::encodeName(path(QStringLiteral("fifo.zel"))).constData(), 0600), 0);
        EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path(QStringLiteral("zero.zel"))));
#endif
    }

    QString path(const QString& name) const {
        return m_folder.filePath(name);
    }

    void writeRaw(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QTemporaryDir m_folder;
};

struct AcceptCase {
    const char* name;
    const char* file;
    qint64 limit;
    QByteArray content;
};

class RegularFileAccepted : public RegularFileTest,
                            public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(RegularFileAccepted, IsReadWhole) {
    const AcceptCase& c = GetParam();
    // Filled beforehand to show that the content is replaced and not appended to, and that an
    // empty file really empties it.
    QByteArray bytes("before");
    EXPECT_EQ(readRegularFile(path(QString::fromLatin1(c.file)), c.limit, bytes), QString());
    EXPECT_EQ(bytes, c.content);
}

// The limit is inclusive: ten bytes pass a limit of 10, and an empty file passes a limit of 0.
INSTANTIATE_TEST_SUITE_P(
    Files, RegularFileAccepted,
    ::testing::Values(AcceptCase{"WellWithinTheLimit", "ten.zel", 1000, "0123456789"},
                      AcceptCase{"ExactlyAtTheLimit", "ten.zel", 10, "0123456789"},
                      AcceptCase{"Empty", "empty.zel", 0, ""}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct RefuseCase {
    const char* name;
    const char* file;
    const char* reason;  // empty: the system's own, whatever it says
};

class RegularFileRefused : public RegularFileTest,
                           public ::testing::WithParamInterface<RefuseCase> {};

// A FIFO must not hold the reader in open(), and a device without end must
// not be read until memory runs out: each is refused at once.
TEST_P(RegularFileRefused, GivesTheReasonAndLeavesTheBytesAlone) {
    const RefuseCase& c = GetParam();
    const QString file = path(QString::fromLatin1(c.file));
    // The read runs on a thread of its own so that one that hangs can be noticed. The path is
    // captured by reference, which holds because the future is destroyed before it and waits for
    // the thread.
    auto reading = std::async(std::launch::async, [&file] {
        QByteArray bytes("untouched");
        const QString reason = readRegularFile(file, 9, bytes);
        return std::pair(reason, bytes);
    });
    if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        QFile writer(file);  // lets a reader held in open() go on
        // Without this the test would hang on its own failure: the future's destructor waits for
        // the reader, and a reader in open() on a FIFO waits for a writer. When the writer closes,
        // the reader sees the end of the data.
        writer.open(QIODevice::WriteOnly);
        FAIL() << "the read did not end";
    }
    const auto [reason, bytes] = reading.get();
    EXPECT_FALSE(reason.isEmpty());
    // The system's own messages differ by platform and language, so for those rows only a
    // non-empty reason is required.
    if (*c.reason != '\0') {
        EXPECT_EQ(reason, QString::fromLatin1(c.reason));
    }
    EXPECT_EQ(bytes, "untouched");
}

const RefuseCase refusals[] = {
    {"Missing", "missing.zel", ""},
    {"InsideAFile", "ten.zel/inside.zel", ""},
    {"OneByteOverTheLimit", "ten.zel",
     "The file is larger than 9 bytes, the largest of its kind that is read"},
    {"Folder", "folder.zel", "Not a regular file"},
#ifndef _WIN32
    {"Fifo", "fifo.zel", "Not a regular file"},
    {"LinkToADeviceWithoutEnd", "zero.zel", "Not a regular file"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Files, RegularFileRefused, ::testing::ValuesIn(refusals),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
