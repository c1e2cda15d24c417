// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include "core/tools/batchfiles.h"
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
                    "run arguments"},
        // A line break would end the line, and what follows it would run.
        RefusalCase{"LineFeedInTheProgram",
                    runBatch(q("/opt/zelmar"), q("/a\ntouch PWNED\nb/p.zel"), QString(), utf8),
                    "/a\ntouch PWNED\nb/p.zel"},
        RefusalCase{"CarriageReturnInTheProgram",
                    runBatch(q("/opt/zelmar"), q("/a\rtouch PWNED\rb/p.zel"), QString(), utf8),
                    "/a\rtouch PWNED\rb/p.zel"},
        RefusalCase{"CrLfInTheProgram",
                    runBatch(q("/opt/zelmar"), q("/a\r\ntouch PWNED\r\nb/p.zel"), QString(), utf8),
                    "/a\r\ntouch PWNED\r\nb/p.zel"},
        RefusalCase{"LineFeedInTheInterpreterOfRun",
                    runBatch(q("/o\npt/zelmar"), q("/p.zel"), QString(), utf8), "/o\npt/zelmar"},
        RefusalCase{"CarriageReturnInTheInterpreterOfConsole",
                    consoleBatch(q("/o\rpt/zelmar"), utf8), "/o\rpt/zelmar"},
        RefusalCase{"CrLfInTheInterpreterOfConsole", consoleBatch(q("/o\r\npt/zelmar"), utf8),
                    "/o\r\npt/zelmar"},
        RefusalCase{"LineFeedInTheCrossRefProgram",
                    crossRefBatch(q("/a\ntouch PWNED\nb/p.zel"), utf8), "touch PWNED"},
        RefusalCase{"CarriageReturnInTheCrossRefProgram",
                    crossRefBatch(q("/a\rtouch PWNED\rb/p.zel"), utf8), "touch PWNED"},
        RefusalCase{"CrLfInTheCrossRefProgram",
                    crossRefBatch(q("/a\r\ntouch PWNED\r\nb/p.zel"), utf8), "touch PWNED"},
        RefusalCase{
            "LineFeedInTheIdeFolder",
            prettyPrinterBatch(q("/z/zelmar"), q("/i\nde"), q("/a.zel"), utf8, PathStyle::Posix),
            "/i\nde/zelpp.zel"},
        RefusalCase{
            "CarriageReturnInTheIdeFolder",
            prettyPrinterBatch(q("/z/zelmar"), q("/i\rde"), q("/a.zel"), utf8, PathStyle::Posix),
            "/i\rde/zelpp.zel"},
        RefusalCase{
            "CrLfInThePrettyPrintedProgram",
            prettyPrinterBatch(q("/z/zelmar"), q("/ide"), q("/a\r\nb.zel"), utf8, PathStyle::Posix),
            "/a\r\nb.zel"},
        RefusalCase{"LineFeedInTheRunArguments",
                    runBatch(q("/opt/zelmar"), q("/p.zel"), q("10 20\ntouch PWNED"), utf8),
                    "10 20\ntouch PWNED"},
        RefusalCase{"CarriageReturnInTheRunArguments",
                    runBatch(q("/opt/zelmar"), q("/p.zel"), q("10 20\rtouch PWNED"), utf8),
                    "10 20\rtouch PWNED"},
        RefusalCase{"CrLfInTheRunArguments",
                    runBatch(q("/opt/zelmar"), q("/p.zel"), q("10 20\r\ntouch PWNED"), utf8),
                    "10 20\r\ntouch PWNED"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct ArgumentsCase {
    const char* name;
    const char* arguments;
    bool refused;
};

class RunArguments : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(RunArguments, AreRefusedOnlyForALineBreak) {
    const ArgumentsCase& c = GetParam();
    const QString problem = runArgumentsProblem(q(c.arguments));
    EXPECT_EQ(!problem.isEmpty(), c.refused) << problem.toStdString();
    if (c.refused) {
        EXPECT_TRUE(problem.contains(q(c.arguments))) << problem.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, RunArguments,
                         ::testing::Values(ArgumentsCase{"Empty", "", false},
                                           ArgumentsCase{"BlanksAndQuotes", " -v \"a b\" ", false},
                                           ArgumentsCase{"Tab", "1\t2", false},
                                           ArgumentsCase{"LineFeed", "1\n2", true},
                                           ArgumentsCase{"CarriageReturn", "1\r2", true},
                                           ArgumentsCase{"CrLf", "1\r\n2", true},
                                           ArgumentsCase{"LineFeedAtTheEnd", "10 20\n", true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

#ifndef Q_OS_WIN
TEST(BatchEncoding, IsUtf8AndRefusesTextThatIsNotUnicode) {
    const QString loneSurrogate(QChar(0xD800));
    EXPECT_FALSE(commandInterpreterEncoder()(loneSurrogate).has_value());
    EXPECT_EQ(commandInterpreterEncoder()(q("a\u00E9")), QByteArray("a\xC3\xA9"));
}
#endif

// The help shows the batch lines with names in angle brackets for the
// paths: what it shows must be what the editor writes.
TEST(HelpFile, ShowsTheBatchLinesAsTheEditorWritesThem) {
    QFile help(QStringLiteral(ZEL_HELP_FILE));
    ASSERT_TRUE(help.open(QIODevice::ReadOnly));
    QStringList helpLines;
    for (const QByteArray& line : help.readAll().split('\n')) {
        helpLines << QString::fromUtf8(line).trimmed();
    }
    const QString interpreter = q("<interpreter>");
    const QString program = q("<program>");
    const BatchText batches[] = {
        runBatch(interpreter, program, q("<run arguments>"), utf8), consoleBatch(interpreter, utf8),
        prettyPrinterBatch(interpreter, q("<editor folder>"), program, utf8, PathStyle::Posix)};
    for (const BatchText& batch : batches) {
        for (const QByteArray& line : batch.bytes.split('\n')) {
            const QString written = QString::fromUtf8(line).trimmed();
            if (!written.isEmpty()) {
                EXPECT_TRUE(helpLines.contains(written)) << written.toStdString();
            }
        }
    }
}

}  // namespace
