// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "documentfile.h"
#include "test_sourceeditor_cases.h"

namespace {

class DocumentDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DocumentDecoding, FindsFormatAndRoundTripsByteForByte) {
    const DecodeCase& decodeCase = GetParam();
    const DecodedDocument document = decodeDocumentBytes(decodeCase.fileBytes);
    EXPECT_EQ(document.format.utf8, decodeCase.utf8);
    EXPECT_EQ(document.format.byteOrderMark, decodeCase.byteOrderMark);
    EXPECT_EQ(document.format.lineEnds, decodeCase.lineEnds);
    const QByteArray expectedEditorBytes =
        decodeCase.byteOrderMark ? decodeCase.fileBytes.sliced(kBom.size()) : decodeCase.fileBytes;
    EXPECT_EQ(document.editorBytes, expectedEditorBytes);
}

INSTANTIATE_TEST_SUITE_P(Files, DocumentDecoding, ::testing::ValuesIn(decodeCases()),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(DocumentFormat, NewDocumentIsUtf8WithoutBomAndPlatformLineEnds) {
    const DocumentFormat format = newDocumentFormat();
    EXPECT_TRUE(format.utf8);
    EXPECT_FALSE(format.byteOrderMark);
#ifdef Q_OS_WIN
    EXPECT_EQ(format.lineEnds, LineEndStyle::CrLf);
#else
    EXPECT_EQ(format.lineEnds, LineEndStyle::Lf);
#endif
}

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
        ASSERT_EQ(readDocumentFile(source, read), QString());
        const DecodedDocument document = decodeDocumentBytes(read);
        ASSERT_EQ(writeDocumentFile(copy, document.editorBytes, document.format), QString());
        QByteArray written;
        ASSERT_EQ(readDocumentFile(copy, written), QString());
        EXPECT_EQ(written, decodeCase.fileBytes);
    }
}

TEST_F(DocumentFiles, WriteReplacesWholeContent) {
    const QString target = path(QStringLiteral("prog.zel"));
    writeRaw(target, "a much longer old content\n");
    ASSERT_EQ(writeDocumentFile(target, "new\n", newDocumentFormat()), QString());
    QByteArray bytes;
    ASSERT_EQ(readDocumentFile(target, bytes), QString());
    EXPECT_EQ(bytes, "new\n");
}

TEST_F(DocumentFiles, ReadErrorsGiveTheSystemsReasonAndLeaveBytesAlone) {
    writeRaw(path(QStringLiteral("plain")), "x");
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("folder.zel")));
    const QString cases[] = {path(QStringLiteral("missing.zel")),
                             path(QStringLiteral("folder.zel")),
                             path(QStringLiteral("plain/inside.zel"))};
    for (const QString& unreadable : cases) {
        SCOPED_TRACE(unreadable.toStdString());
        QByteArray bytes("untouched");
        EXPECT_FALSE(readDocumentFile(unreadable, bytes).isEmpty());
        EXPECT_EQ(bytes, "untouched");
    }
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
    ASSERT_EQ(readDocumentFile(parentFile, bytes), QString());
    EXPECT_EQ(bytes, "old content");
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
    ASSERT_EQ(readDocumentFile(target, bytes), QString());
    EXPECT_EQ(bytes, "old content");
}

}  // namespace
