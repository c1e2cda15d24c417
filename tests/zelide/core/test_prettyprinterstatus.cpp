// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/prettyprinterstatus.h"
#include "qtprinting.h"

namespace {

struct StatusCase {
    const char* name;
    QByteArray bytes;
    const char* allMessage;
    int errors;
    int warnings;
};

class JudgeStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(JudgeStatus, CountsTheLinesThatHoldEachWord) {
    const StatusCase& c = GetParam();
    const PrettyPrinterStatus status = judgeStatus(c.bytes);
    EXPECT_EQ(status.allMessage, QString::fromUtf8(c.allMessage));
    EXPECT_EQ(status.errorCount, c.errors);
    EXPECT_EQ(status.warnCount, c.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Files, JudgeStatus,
    ::testing::Values(
        StatusCase{"Empty", "", "", 0, 0}, StatusCase{"OneEmptyLine", "\r\n", "\r\n", 0, 0},
        StatusCase{"PlainLines", "formatted 3 lines\n", "formatted 3 lines\r\n", 0, 0},
        StatusCase{"AWarning", "Warning: long line 4\n", "Warning: long line 4\r\n", 0, 1},
        StatusCase{"AnError", "line 2: Error in block\r\n", "line 2: Error in block\r\n", 1, 0},
        StatusCase{"BothWordsInOneLine", "Warning: Error ahead", "Warning: Error ahead\r\n", 1, 1},
        StatusCase{"OtherCasesCountForNothing", "ERROR\rerror\rwarning\rWARNING\r",
                   "ERROR\r\nerror\r\nwarning\r\nWARNING\r\n", 0, 0},
        StatusCase{"MixedLineEnds", "Warning a\r\nb\nError c\rd",
                   "Warning a\r\nb\r\nError c\r\nd\r\n", 1, 1},
        StatusCase{"WordsInsideOthers", "NoWarnings, Errors: 0\n", "NoWarnings, Errors: 0\r\n", 1,
                   1},
        StatusCase{"Latin1Text", "Warning: caf\xE9\n", "Warning: caf\u00E9\r\n", 0, 1},
        StatusCase{"Utf8Text", "Error: \xE6\x97\xA5\n", "Error: \u65E5\r\n", 1, 0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(StatusFile, IsReadWhole) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QString::fromLatin1(PRETTYPRINTERSTATUSFILE));
    PrettyPrinterStatus status;
    EXPECT_FALSE(readStatusFile(path, status).isEmpty()) << "a missing file gives its reason";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Warning one\nsecond\n");
    file.close();
    EXPECT_EQ(readStatusFile(path, status), QString());
    EXPECT_EQ(status.allMessage, QStringLiteral("Warning one\r\nsecond\r\n"));
    EXPECT_EQ(status.warnCount, 1);
}

}  // namespace
