// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/tools/prettyprinterstatus.h"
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

// Lines "1" to "count", each followed by CR LF.
QString numberedLines(int count, int from = 1) {
    QString lines;
    for (int line = from; line < from + count; ++line) {
        lines += QString::number(line) + QStringLiteral("\r\n");
    }
    return lines;
}

struct ShownCase {
    const char* name;
    QString allMessage;
    QString shown;
};

class StatusLinesShown : public ::testing::TestWithParam<ShownCase> {};

TEST_P(StatusLinesShown, AreAllOfThemOrTheFirstOnesWithWhereTheRestAre) {
    const ShownCase& c = GetParam();
    PrettyPrinterStatus status;
    status.allMessage = c.allMessage;
    EXPECT_EQ(statusLinesToShow(status, QStringLiteral("/p/zelpp-status.txt")), c.shown);
}

const QString longLine = QString(shownStatusColumns, u'a');

INSTANTIATE_TEST_SUITE_P(
    Statuses, StatusLinesShown,
    ::testing::Values(
        ShownCase{"None", QString(), QString()},
        ShownCase{"AsManyAsFit", numberedLines(shownStatusLines), numberedLines(shownStatusLines)},
        ShownCase{"OneMore", numberedLines(shownStatusLines + 1),
                  numberedLines(shownStatusLines) +
                      QStringLiteral("(1 more lines: all of them are in /p/zelpp-status.txt)\r\n")},
        ShownCase{"Thousands", numberedLines(200000),
                  numberedLines(shownStatusLines) +
                      QStringLiteral("(199980 more lines: all of them are in "
                                     "/p/zelpp-status.txt)\r\n")},
        ShownCase{"ALineThatFits", longLine + QStringLiteral("\r\n"),
                  longLine + QStringLiteral("\r\n")},
        ShownCase{"ALineTooLong", longLine + QStringLiteral("bc\r\nWarning\r\n"),
                  longLine + QStringLiteral("\u2026\r\nWarning\r\n(long lines are cut short: "
                                            "all of them are in /p/zelpp-status.txt)\r\n")}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
