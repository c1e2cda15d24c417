// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/files/pathnames.h"
#include "qtprinting.h"

namespace {

struct SplitCase {
    PathStyle style;
    const char* path;
    const char* fileName;
    const char* folder;
};

class SplitPath : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitPath, GivesFileNameAndFolder) {
    const SplitCase& c = GetParam();
    EXPECT_EQ(fileNamePart(QString::fromUtf8(c.path), c.style), QString::fromUtf8(c.fileName));
    EXPECT_EQ(folderOfPath(QString::fromUtf8(c.path), c.style), QString::fromUtf8(c.folder));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SplitPath,
    ::testing::Values(
        SplitCase{PathStyle::Windows, R"(C:\p\demo.zel)", "demo.zel", R"(C:\p)"},
        SplitCase{PathStyle::Windows, R"(C:\demo.zel)", "demo.zel", R"(C:\)"},
        SplitCase{PathStyle::Windows, "C:/p/q/demo.zel", "demo.zel", "C:/p/q"},
        SplitCase{PathStyle::Windows, "C:/demo.zel", "demo.zel", "C:/"},
        SplitCase{PathStyle::Windows, R"(C:\p/mixed\demo.zel)", "demo.zel", R"(C:\p/mixed)"},
        SplitCase{PathStyle::Windows, R"(\\server\share\a.zel)", "a.zel", R"(\\server\share)"},
        SplitCase{PathStyle::Windows, "demo.zel", "demo.zel", ""},
        SplitCase{PathStyle::Windows, R"(C:\p\)", "", R"(C:\p)"},
        SplitCase{PathStyle::Posix, "/home/u/demo.zel", "demo.zel", "/home/u"},
        SplitCase{PathStyle::Posix, "/demo.zel", "demo.zel", "/"},
        SplitCase{PathStyle::Posix, "C:/demo.zel", "demo.zel", "C:"},
        SplitCase{PathStyle::Posix, R"(dir\name.zel)", R"(dir\name.zel)", ""},
        SplitCase{PathStyle::Posix, "/a b/Übung.zel", "Übung.zel", "/a b"},
        SplitCase{PathStyle::Posix, "", "", ""}));

struct JoinCase {
    PathStyle style;
    const char* folder;
    const char* name;
    const char* joined;
};

class JoinPath : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinPath, PutsOneNativeSeparatorBetween) {
    const JoinCase& c = GetParam();
    EXPECT_EQ(joinPath(QString::fromUtf8(c.folder), QString::fromUtf8(c.name), c.style),
              QString::fromUtf8(c.joined));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, JoinPath,
    ::testing::Values(JoinCase{PathStyle::Windows, R"(C:\ide)", "zel.ini", R"(C:\ide\zel.ini)"},
                      JoinCase{PathStyle::Windows, R"(C:\)", "zel.ini", R"(C:\zel.ini)"},
                      JoinCase{PathStyle::Windows, "C:/", "zel.ini", "C:/zel.ini"},
                      JoinCase{PathStyle::Posix, "/opt/ide", "zel.ini", "/opt/ide/zel.ini"},
                      JoinCase{PathStyle::Posix, "/", "zel.ini", "/zel.ini"},
                      JoinCase{PathStyle::Posix, "", "zel.ini", "zel.ini"}));

struct StartFolderCase {
    const char* name;
    const char* initialUserDir;
    const char* document;
    const char* lastChosen;
    const char* startFolder;
};

class DialogStartFolder : public ::testing::TestWithParam<StartFolderCase> {};

TEST_P(DialogStartFolder, TakesTheFirstThereIs) {
    const StartFolderCase& c = GetParam();
    EXPECT_EQ(dialogStartFolder(QString::fromUtf8(c.initialUserDir), QString::fromUtf8(c.document),
                                QString::fromUtf8(c.lastChosen), QStringLiteral("C:\\Users\\u"),
                                PathStyle::Windows),
              QString::fromUtf8(c.startFolder));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, DialogStartFolder,
    ::testing::Values(
        StartFolderCase{"ZelIniFirst", "D:\\work", "C:\\p\\demo.zel", "E:\\x.zel", "D:\\work"},
        StartFolderCase{"ThenTheDocumentsFolder", "", "C:\\p\\demo.zel", "E:\\x.zel", "C:\\p"},
        StartFolderCase{"ADocumentInARoot", "", "C:\\demo.zel", "", "C:\\"},
        StartFolderCase{"ThenTheLastChosenFilesFolder", "", "", "E:\\old\\x.zel", "E:\\old"},
        StartFolderCase{"ElseHome", "", "", "", "C:\\Users\\u"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
