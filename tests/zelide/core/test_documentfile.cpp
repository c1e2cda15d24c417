// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/files/documentfile.h"
#include "core/files/regularfile.h"
#include "document_cases.h"

#ifndef _WIN32
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#endif

namespace {

constexpr qint64 kAnySize = 1 << 30;

class DocumentDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DocumentDecoding, FindsFormatAndRoundTripsByteForByte) {
    const DecodeCase& decodeCase = GetParam();
    const DecodedDocument document = decodeDocumentBytes(decodeCase.fileBytes);
    EXPECT_EQ(document.format.utf8, decodeCase.utf8);
    EXPECT_EQ(document.format.byteOrderMark, decodeCase.byteOrderMark);
    EXPECT_EQ(document.format.lineEnds, decodeCase.lineEnds);
    // The editor holds UTF-8: a file that is not UTF-8 is read as Latin-1.
    const QByteArray withoutBom =
        decodeCase.byteOrderMark ? decodeCase.fileBytes.sliced(kBom.size()) : decodeCase.fileBytes;
    EXPECT_EQ(document.editorBytes,
              decodeCase.utf8 ? withoutBom : QString::fromLatin1(withoutBom).toUtf8());
    EXPECT_TRUE(encodingHolds(document.format, document.editorBytes));
}

INSTANTIATE_TEST_SUITE_P(Files, DocumentDecoding, ::testing::ValuesIn(decodeCases()),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(DocumentFormat, NewDocumentIsUtf8WithoutBomAndTheStarterProgramsCrLf) {
    const DocumentFormat format = newDocumentFormat();
    EXPECT_TRUE(format.utf8);
    EXPECT_FALSE(format.byteOrderMark);
    EXPECT_EQ(format.lineEnds, LineEndStyle::CrLf);
}

struct HoldCase {
    const char* name;
    QByteArray editorBytes;
    bool latin1Holds;
};

std::ostream& operator<<(std::ostream& out, const HoldCase& holdCase) {
    return out << holdCase.name;
}

class Latin1Holds : public ::testing::TestWithParam<HoldCase> {};

TEST_P(Latin1Holds, OnlyCharactersUpToU00FF) {
    const HoldCase& holdCase = GetParam();
    DocumentFormat latin1;
    latin1.utf8 = false;
    EXPECT_EQ(encodingHolds(latin1, holdCase.editorBytes), holdCase.latin1Holds);
    EXPECT_TRUE(encodingHolds(newDocumentFormat(), holdCase.editorBytes));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Latin1Holds,
    ::testing::Values(HoldCase{"Empty", "", true}, HoldCase{"Ascii", "print 1\r\n", true},
                      HoldCase{"NulBytes", QByteArray("a\0b", 3), true},
                      HoldCase{"FirstAndLastOfLatin1", "\xC2\x80 \xC3\xBF", true},
                      HoldCase{"FirstBeyond", "\xC4\x80", false},
                      HoldCase{"Euro", "caf\xC3\xA9 \xE2\x82\xAC", false},
                      HoldCase{"Ideograph", "\xE6\x97\xA5", false},
                      HoldCase{"BeyondTheBasicPlane", "\xF0\x9D\x84\x9E", false},
                      HoldCase{"StrayByte", "a\xFF", false},
                      HoldCase{"TruncatedSequence", "a\xC3", false}),
    [](const auto& row) { return std::string(row.param.name); });

class DocumentFiles : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_folder.filePath(name); }

    static void writeRaw(const QString& filePath, const QByteArray& bytes) {
        QFile file(filePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QTemporaryDir m_folder;
};

TEST_F(DocumentFiles, EveryKindOfFileComesBackByteForByte) {
    for (const DecodeCase& decodeCase : decodeCases()) {
        SCOPED_TRACE(decodeCase.name);
        const QString source = path(QStringLiteral("source.zel"));
        const QString copy = path(QStringLiteral("copy.zel"));
        writeRaw(source, decodeCase.fileBytes);
        QByteArray read;
        ASSERT_EQ(readRegularFile(source, kAnySize, read), QString());
        const DecodedDocument document = decodeDocumentBytes(read);
        ASSERT_EQ(writeDocumentFile(copy, document.editorBytes, document.format), QString());
        QByteArray written;
        ASSERT_EQ(readRegularFile(copy, kAnySize, written), QString());
        EXPECT_EQ(written, decodeCase.fileBytes);
    }
}

TEST_F(DocumentFiles, Latin1DocumentsAreWrittenAsLatin1) {
    const QString target = path(QStringLiteral("latin.zel"));
    DocumentFormat format;
    format.utf8 = false;
    format.lineEnds = LineEndStyle::CrLf;
    QByteArray text = QString::fromLatin1(everyByte()).toUtf8();
    // Longer than any piece the writer encodes at a time.
    text = text.repeated(1000);
    ASSERT_EQ(writeDocumentFile(target, text, format), QString());
    QByteArray bytes;
    ASSERT_EQ(readRegularFile(target, kAnySize, bytes), QString());
    EXPECT_EQ(bytes, everyByte().repeated(1000));
}

TEST_F(DocumentFiles, ALatin1WriteRefusesCharactersLatin1CannotHold) {
    const QString target = path(QStringLiteral("latin.zel"));
    writeRaw(target, "old content");
    DocumentFormat format;
    format.utf8 = false;
    for (const QByteArray& text :
         {QByteArray("caf\xC3\xA9 \xE2\x82\xAC"), QByteArray(100000, 'a') + "\xF0\x9D\x84\x9E"}) {
        EXPECT_FALSE(writeDocumentFile(target, text, format).isEmpty());
        QByteArray bytes;
        ASSERT_EQ(readRegularFile(target, kAnySize, bytes), QString());
        EXPECT_EQ(bytes, "old content");
        EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList{"latin.zel"});
    }
}

TEST_F(DocumentFiles, WriteReplacesWholeContent) {
    const QString target = path(QStringLiteral("prog.zel"));
    writeRaw(target, "a much longer old content\n");
    ASSERT_EQ(writeDocumentFile(target, "new\n", newDocumentFormat()), QString());
    QByteArray bytes;
    ASSERT_EQ(readRegularFile(target, kAnySize, bytes), QString());
    EXPECT_EQ(bytes, "new\n");
}

TEST_F(DocumentFiles, FailedWriteReportsReasonAndKeepsOldFile) {
    // A folder where the file should be: the write cannot replace it, even as root.
    const QString folderTarget = path(QStringLiteral("taken.zel"));
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("taken.zel")));
    EXPECT_FALSE(writeDocumentFile(folderTarget, "text", newDocumentFormat()).isEmpty());
    EXPECT_TRUE(QFileInfo(folderTarget).isDir());

    // A parent that is a regular file.
    const QString parentFile = path(QStringLiteral("parent"));
    writeRaw(parentFile, "old content");
    EXPECT_FALSE(
        writeDocumentFile(parentFile + QStringLiteral("/prog.zel"), "text", newDocumentFormat())
            .isEmpty());
    QByteArray bytes;
    ASSERT_EQ(readRegularFile(parentFile, kAnySize, bytes), QString());
    EXPECT_EQ(bytes, "old content");
}

#ifndef _WIN32
// The system refuses to write past a file-size limit as it does on a full
// disk: a short write, then an error.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_signalBefore = std::signal(SIGXFSZ, SIG_IGN);  // the error, not the end of the process
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signalBefore);
    }

private:
    rlimit m_before{};
    void (*m_signalBefore)(int) = nullptr;
};
#endif

TEST_F(DocumentFiles, AWriteTheSystemRefusesGivesItsReasonAndKeepsTheOldFile) {
#ifdef _WIN32
    GTEST_SKIP() << "no file-size limit to set";
#else
    const QString target = path(QStringLiteral("prog.zel"));
    const QString expectedReason = QString::fromLocal8Bit(std::strerror(EFBIG));
    // Smaller and larger than what a file keeps in memory before it writes.
    for (const qsizetype size : {6000, 300000}) {
        SCOPED_TRACE(size);
        writeRaw(target, "old content");
        const QByteArray text(size, 'x');
        QString reason;
        {
            const FileSizeLimit limit(4096);
            reason = writeDocumentFile(target, text, newDocumentFormat());
        }
        EXPECT_EQ(reason, expectedReason);
        QByteArray bytes;
        ASSERT_EQ(readRegularFile(target, kAnySize, bytes), QString());
        EXPECT_EQ(bytes, "old content");
        EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList{"prog.zel"});
    }
#endif
}

TEST_F(DocumentFiles, FailedWriteInReadOnlyFolderKeepsOldFile) {
    const QString folder = path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("locked")));
    const QString target = folder + QStringLiteral("/prog.zel");
    writeRaw(target, "old content");
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile probe(folder + QStringLiteral("/probe"));
    const bool permissionsStopWrites = !probe.open(QIODevice::WriteOnly);
    probe.remove();
    if (!permissionsStopWrites) {
        QFile::setPermissions(
            folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    EXPECT_FALSE(writeDocumentFile(target, "new content", newDocumentFormat()).isEmpty());
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QByteArray bytes;
    ASSERT_EQ(readRegularFile(target, kAnySize, bytes), QString());
    EXPECT_EQ(bytes, "old content");
}

}  // namespace
