// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/tools/settingsfile.h"
#include "qtprinting.h"

namespace {

struct ParseCase {
    const char* name;
    QByteArray bytes;
    const char* zelCompiler;
    const char* initialUserDir;
};

void PrintTo(const ParseCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class ParseSettings : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseSettings, ReadsTwoTrimmedLines) {
    const ParseCase& c = GetParam();
    const ZelSettings settings = parseSettings(c.bytes);
    EXPECT_EQ(settings.zelCompiler, QString::fromUtf8(c.zelCompiler));
    EXPECT_EQ(settings.initialUserDir, QString::fromUtf8(c.initialUserDir));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ParseSettings,
    ::testing::Values(
        ParseCase{"Empty", "", "", ""},
        ParseCase{"OneLineCrLf", "C:\\z\\zelmar.exe\r\n", "C:\\z\\zelmar.exe", ""},
        ParseCase{"OneLineWithoutEnd", "C:\\z\\zelmar.exe", "C:\\z\\zelmar.exe", ""},
        ParseCase{"TwoLinesLf", "/opt/zelmar\n/home/u/work\n", "/opt/zelmar", "/home/u/work"},
        ParseCase{"TwoLinesCr", "/opt/zelmar\r/home/u/work\r", "/opt/zelmar", "/home/u/work"},
        ParseCase{"TwoLinesCrLf", "/opt/zelmar\r\n/home/u/work\r\n", "/opt/zelmar", "/home/u/work"},
        ParseCase{"BlanksAndTabsTrimmed", " \t C:\\z\\zelmar.exe \t\r\n\t D:\\work  \r\n",
                  "C:\\z\\zelmar.exe", "D:\\work"},
        ParseCase{"ControlCharactersTrimmed", "\x01\x1f/opt/zelmar\x7f\x1b\r\n", "/opt/zelmar", ""},
        ParseCase{"InnerBlanksKept", "C:\\Program Files\\zelmar.exe\r\n",
                  "C:\\Program Files\\zelmar.exe", ""},
        ParseCase{"BlankFirstLine", "    \r\nD:\\work\r\n", "", "D:\\work"},
        ParseCase{"EmptySecondLineThenThird", "/opt/zelmar\r\n\r\n/ignored\r\n", "/opt/zelmar", ""},
        ParseCase{"FurtherLinesIgnored", "a\nb\nc\nd\n", "a", "b"},
        ParseCase{"Utf8Path", "/opt/Zelmär/zelmar\n", "/opt/Zelmär/zelmar", ""}),
    [](const ::testing::TestParamInfo<ParseCase>& row) { return row.param.name; });

TEST(SettingsBytesTest, OneLineEndedByCrLfInUtf8) {
    EXPECT_EQ(settingsBytes(QStringLiteral("C:\\Zelmär\\zelmar.exe")),
              QByteArray("C:\\Zelm\xc3\xa4r\\zelmar.exe\r\n"));
}

class SettingsFileTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_folder.filePath(name); }

    static QByteArray contentOf(const QString& filePath) {
        QFile file(filePath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir m_folder;
};

TEST_F(SettingsFileTest, WriteReplacesTheWholeFileWithOneLine) {
    const QString ini = path(QStringLiteral("zel.ini"));
    {
        QFile old(ini);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("C:\\old\\zelmar.exe\r\nD:\\work\r\nthird line that is longer\r\n");
    }
    EXPECT_EQ(writeSettingsFile(ini, QStringLiteral("/opt/zelmar")), QString());
    EXPECT_EQ(contentOf(ini), QByteArray("/opt/zelmar\r\n"));

    const ZelSettings settings = parseSettings(contentOf(ini));
    EXPECT_EQ(settings.zelCompiler, QStringLiteral("/opt/zelmar"));
    EXPECT_EQ(settings.initialUserDir, QString());
}

TEST_F(SettingsFileTest, AFailedWriteGivesTheSystemsReasonAndChangesNothing) {
    // A folder stands in the file's place: replacing it fails, also for root.
    const QString ini = path(QStringLiteral("zel.ini"));
    ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("zel.ini/kept")));
    EXPECT_NE(writeSettingsFile(ini, QStringLiteral("/opt/zelmar")), QString());
    EXPECT_TRUE(QFileInfo(ini + QStringLiteral("/kept")).isDir());
}

}  // namespace
