// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QSet>

#include "platform/openercommand.h"
#include "qtprinting.h"

namespace {

struct OpenerCase {
    const char* name;
    const char* file;
    QStringList programsOnPath;
    bool hasDisplay;
    // Empty: nothing is started.
    QStringList command;
    // What the message about the lack names; empty: no message.
    const char* lackNames;
};

class OpenerCommandFor : public ::testing::TestWithParam<OpenerCase> {};

TEST_P(OpenerCommandFor, StartsTheRightProgram) {
    const OpenerCase& c = GetParam();
    const QSet<QString> onPath(c.programsOnPath.begin(), c.programsOnPath.end());
    const OpenerSurroundings surroundings{
        [&](const QString& name) {
            return onPath.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
        },
        QStringLiteral("/opt/zel/zelbatch"), c.hasDisplay};
    const OpenerPlan plan = openerPlanFor(QString::fromUtf8(c.file), surroundings);
    const QStringList started =
        plan.command ? QStringList{plan.command->program} + plan.command->arguments : QStringList{};
    EXPECT_EQ(started, c.command);
    if (*c.lackNames == '\0') {
        EXPECT_EQ(plan.lack, QString());
    } else {
        EXPECT_TRUE(plan.lack.contains(QString::fromUtf8(c.lackNames))) << plan.lack.toStdString();
        EXPECT_TRUE(plan.lack.contains(QString::fromUtf8(c.file))) << plan.lack.toStdString();
    }
}

const QStringList allPrograms{"x-terminal-emulator", "xterm", "xdg-open"};

INSTANTIATE_TEST_SUITE_P(
    Files, OpenerCommandFor,
    ::testing::Values(
        OpenerCase{"BatchFileInDebiansTerminal",
                   "/p/docomp.bat",
                   allPrograms,
                   true,
                   {"/usr/bin/x-terminal-emulator", "-e", "/opt/zel/zelbatch", "/p/docomp.bat"},
                   ""},
        OpenerCase{"BatchFileInXtermWhenThatIsAllThereIs",
                   "/p/dorun-repl.bat",
                   {"xterm"},
                   true,
                   {"/usr/bin/xterm", "-e", "/opt/zel/zelbatch", "/p/dorun-repl.bat"},
                   ""},
        OpenerCase{"BatchFileWithoutTerminalRunsWithoutWindow",
                   "/p/docomp.bat",
                   {"xdg-open"},
                   true,
                   {"/opt/zel/zelbatch", "/p/docomp.bat"},
                   "Install xterm"},
        OpenerCase{"BatchFileWithoutDisplayRunsWithoutWindow",
                   "/p/DORUN-CROSS.BAT",
                   allPrograms,
                   false,
                   {"/opt/zel/zelbatch", "/p/DORUN-CROSS.BAT"},
                   ""},
        OpenerCase{"TextFileGoesToTheOpener",
                   "/ide/zeledhelp.txt",
                   allPrograms,
                   true,
                   {"/usr/bin/xdg-open", "/ide/zeledhelp.txt"},
                   ""},
        OpenerCase{"NoOpenerOpensNothingAndSaysWhatToInstall",
                   "/ide/zeledhelp.txt",
                   {"xterm"},
                   true,
                   {},
                   "Install xdg-utils"},
        OpenerCase{"NoDisplayOpensNothing", "/ide/zeledhelp.txt", allPrograms, false, {}, ""}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(OpenerCommand, HandsOverAnAbsolutePathThatCannotBeTakenForAnOption) {
    const OpenerSurroundings surroundings{[](const QString& name) { return name; },
                                          QStringLiteral("zelbatch"), true};
    for (const char* relative : {"-dir/crossref-result.txt", "-x.bat"}) {
        const std::optional<OpenerCommand> command =
            openerPlanFor(QString::fromUtf8(relative), surroundings).command;
        ASSERT_TRUE(command.has_value());
        EXPECT_EQ(command->arguments.back(),
                  QDir::current().absoluteFilePath(QString::fromUtf8(relative)));
    }
}

}  // namespace
