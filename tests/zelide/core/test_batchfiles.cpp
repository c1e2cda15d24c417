// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/batchfiles.h"
#include "qtprinting.h"

namespace {

// A single-byte code page: what a console with such a page could show.
std::optional<QByteArray> toLatin1Only(QStringView text) {
    for (const QChar c : text) {
        if (c.unicode() > 0xFF) {
            return std::nullopt;
        }
    }
    return text.toLatin1();
}

const BatchEncoder utf8 = [](QStringView text) { return std::optional(text.toUtf8()); };

QString q(const char* text) {
    return QString::fromUtf8(text);
}

struct LinesCase {
    const char* name;
    BatchText text;
    const char* bytes;
};

class BatchLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(BatchLines, AreExactlyTheseBytes) {
    const LinesCase& c = GetParam();
    EXPECT_EQ(c.text.problem, QString());
    EXPECT_EQ(c.text.bytes, QByteArray(c.bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, BatchLines,
    ::testing::Values(
        LinesCase{"RunOnWindows",
                  runBatch(q(R"(C:\z\zelmar.exe)"), q(R"(C:\p\demo.zel)"), q("10 20"), utf8),
                  "\"C:\\z\\zelmar.exe\" --no-color  \"C:\\p\\demo.zel\" 10 20\r\npause\r\n"},
        LinesCase{"RunWithoutArgumentsEndsWithABlank",
                  runBatch(q("/opt/zelmar"), q("/home/u/demo.zel"), QString(), utf8),
                  "\"/opt/zelmar\" --no-color  \"/home/u/demo.zel\" \r\npause\r\n"},
        LinesCase{"RunQuotesPathsWithBlanksButNotTheArguments",
                  runBatch(q("/a b/zelmar"), q("/my files/x.zel"), q("-v  \"two words\""), utf8),
                  "\"/a b/zelmar\" --no-color  \"/my files/x.zel\" -v  \"two words\"\r\npause\r\n"},
        LinesCase{
            "RunDoublesPercentInPathsOnly",
            runBatch(q(R"(C:\%z%\zelmar.exe)"), q(R"(C:\100%\%USERNAME%.zel)"), q("%x%"), utf8),
            "\"C:\\%%z%%\\zelmar.exe\" --no-color  \"C:\\100%%\\%%USERNAME%%.zel\" "
            "%x%\r\npause\r\n"},
        LinesCase{"ConsoleEndsInABlank", consoleBatch(q(R"(C:\z\zelmar.exe)"), utf8),
                  "\"C:\\z\\zelmar.exe\" --no-color \r\npause\r\n"},
        LinesCase{"ConsoleWithoutInterpreter", consoleBatch(QString(), utf8),
                  "\"\" --no-color \r\npause\r\n"},
        LinesCase{"CrossRef", crossRefBatch(q(R"(C:\my code\demo.zel)"), utf8),
                  "zelcrossref.exe \"C:\\my code\\demo.zel\"\r\n"},
        LinesCase{"CrossRefDoublesPercent", crossRefBatch(q("/tmp/50%/a.zel"), utf8),
                  "zelcrossref.exe \"/tmp/50%%/a.zel\"\r\n"},
        LinesCase{"PrettyPrinterOnWindows",
                  prettyPrinterBatch(q(R"(C:\z\zelmar.exe)"), q(R"(C:\ide)"), q(R"(C:\p\demo.zel)"),
                                     utf8, PathStyle::Windows),
                  "\"C:\\z\\zelmar.exe\" \"C:\\ide\\zelpp.zel\"  \"C:\\p\\demo.zel\"\r\n"},
        LinesCase{"PrettyPrinterWithTheIdeInARoot",
                  prettyPrinterBatch(q(R"(C:\z\zelmar.exe)"), q(R"(C:\)"), q(R"(D:\demo.zel)"),
                                     utf8, PathStyle::Windows),
                  "\"C:\\z\\zelmar.exe\" \"C:\\zelpp.zel\"  \"D:\\demo.zel\"\r\n"},
        LinesCase{"PrettyPrinterOnPosix",
                  prettyPrinterBatch(q("/usr/bin/zelmar"), q("/home/u/ide%"), q("/home/u/d.zel"),
                                     utf8, PathStyle::Posix),
                  "\"/usr/bin/zelmar\" \"/home/u/ide%%/zelpp.zel\"  \"/home/u/d.zel\"\r\n"},
        LinesCase{"PathsOutsideAsciiInUtf8", crossRefBatch(q("/home/jürgen/日本.zel"), utf8),
                  "zelcrossref.exe \"/home/j\xC3\xBCrgen/\xE6\x97\xA5\xE6\x9C\xAC.zel\"\r\n"},
        LinesCase{"PathsInTheConsolesCodePage",
                  crossRefBatch(q("C:\\j\u00FCrgen\\a.zel"), toLatin1Only),
                  "zelcrossref.exe \"C:\\j\xFCrgen\\a.zel\"\r\n"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct RefusalCase {
    const char* name;
    BatchText text;
    const char* namedInProblem;
};

class BatchRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(BatchRefusal, GivesNoBytesAndNamesWhatCannotBeWritten) {
    const RefusalCase& c = GetParam();
    EXPECT_TRUE(c.text.bytes.isEmpty());
    EXPECT_TRUE(c.text.problem.contains(q(c.namedInProblem))) << c.text.problem.toStdString();
    EXPECT_TRUE(c.text.problem.endsWith(q("Nothing was started."))) << c.text.problem.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Commands, BatchRefusal,
    ::testing::Values(
        RefusalCase{"DoubleQuoteInTheProgram",
                    runBatch(q("/opt/zelmar"), q("/tmp/say \"hi\".zel"), QString(), utf8),
                    "/tmp/say \"hi\".zel"},
        RefusalCase{"DoubleQuoteInTheInterpreter", consoleBatch(q("/opt/\"z\"/zelmar"), utf8),
                    "/opt/\"z\"/zelmar"},
        RefusalCase{
            "DoubleQuoteInTheIdeFolder",
            prettyPrinterBatch(q("/z/zelmar"), q("/i\"de"), q("/a.zel"), utf8, PathStyle::Posix),
            "/i\"de/zelpp.zel"},
        RefusalCase{"PathTheCodePageCannotHold",
                    crossRefBatch(q("C:\\\u65E5\\a.zel"), toLatin1Only), "C:\\\u65E5\\a.zel"},
        RefusalCase{"InterpreterTheCodePageCannotHold",
                    runBatch(q("C:\\\u20AC\\zelmar.exe"), q("C:\\a.zel"), QString(), toLatin1Only),
                    "C:\\\u20AC\\zelmar.exe"},
        RefusalCase{"RunArgumentsTheCodePageCannotHold",
                    runBatch(q("C:\\zelmar.exe"), q("C:\\a.zel"), q("\u03A9"), toLatin1Only),
                    "run arguments"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

#ifndef Q_OS_WIN
TEST(BatchEncoding, IsUtf8AndRefusesTextThatIsNotUnicode) {
    const QString loneSurrogate(QChar(0xD800));
    EXPECT_FALSE(commandInterpreterEncoder()(loneSurrogate).has_value());
    EXPECT_EQ(commandInterpreterEncoder()(q("a\u00E9")), QByteArray("a\xC3\xA9"));
}
#endif

}  // namespace
