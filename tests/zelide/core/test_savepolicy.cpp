// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <optional>

#include "core/window/savepolicy.h"
#include "qtprinting.h"

namespace {

// Answers as scripted, and a trace of every step asked for.
struct ScriptedSteps final : SaveSteps {
    // The defaults describe a save that runs through: every question is answered Yes, a name is
    // chosen, no file is in the way, the encoding holds and the write succeeds. A row's script
    // changes only what differs from that.
    Answer toSaveChanges = Answer::Yes;
    // No value stands for a save dialog that was cancelled.
    std::optional<QString> chosen = QStringLiteral("/p/new.zel");
    bool exists = false;
    Answer toOverwrite = Answer::Yes;
    bool encodingHolds = true;
    Answer toUtf8 = Answer::Yes;
    bool writes = true;
    QStringList trace;

    Answer askToSaveChanges(const QString& fileName) override {
        trace << QStringLiteral("ask save ") + fileName;
        return toSaveChanges;
    }
    std::optional<QString> chooseNameToSave() override {
        trace << QStringLiteral("choose");
        return chosen;
    }
    // This query and encodingHoldsTheText leave no trace, since the user sees nothing of them. The
    // table therefore does not fix when or how often they are asked.
    bool fileExists(const QString&) override { return exists; }
    Answer askToOverwrite(const QString& path) override {
        trace << QStringLiteral("ask overwrite ") + path;
        return toOverwrite;
    }
    bool encodingHoldsTheText() override { return encodingHolds; }
    Answer askToSaveAsUtf8(const QString& path) override {
        trace << QStringLiteral("ask utf8 ") + path;
        return toUtf8;
    }
    // The step is recorded before the result is given, so a failed write appears in the trace like
    // one that succeeded.
    bool writeDocument(const QString& path, bool asUtf8) override {
        trace << QStringLiteral("write ") + path +
                     (asUtf8 ? QStringLiteral(" as utf8") : QString());
        return writes;
    }
    // Expected only after a write that succeeded; a document must not take the name of a file that
    // was never written.
    void nameDocument(const QString& path) override { trace << QStringLiteral("name ") + path; }
};

enum class Operation { Close, Save, SaveAs };

struct PolicyCase {
    const char* name;
    Operation operation;
    // Not used for SaveAs, as saveFileAs takes no document state.
    DocumentState document;
    std::function<void(ScriptedSteps&)> script;
    int outcome;  // Close: 1 lets the document go, 0 keeps it; else the answer code
    QStringList trace;
};

void PrintTo(const PolicyCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class SavePolicy : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(SavePolicy, TakesTheseStepsAndEndsSo) {
    const PolicyCase& c = GetParam();
    ScriptedSteps steps;
    // A row without a script holds an empty std::function, and calling that would throw
    // std::bad_function_call.
    if (c.script) {
        c.script(steps);
    }
    int outcome = 0;
    switch (c.operation) {
        case Operation::Close:
            outcome = okToCloseCurrentDoc(c.document, steps) ? 1 : 0;
            break;
        case Operation::Save:
            outcome = static_cast<int>(saveFile(c.document, steps));
            break;
        case Operation::SaveAs:
            outcome = static_cast<int>(saveFileAs(steps));
            break;
    }
    EXPECT_EQ(outcome, c.outcome);
    // The whole list is compared, so a step too many, a step missing or a changed order fails as
    // surely as a wrong outcome.
    EXPECT_EQ(steps.trace, c.trace);
}

const DocumentState unnamedEmpty{QString(), false, false};
const DocumentState unnamedWork{QString(), true, true};
const DocumentState namedSaved{QStringLiteral("/p/demo.zel"), false, false};
const DocumentState namedChanged{QStringLiteral("/p/demo.zel"), true, false};
// A document with this file name is treated as still unnamed, and saving it asks for a name. The
// next one differs only in the case of one letter and is saved directly, so the comparison is
// case-sensitive.
const DocumentState untitledChanged{QStringLiteral("/p/Untitled"), true, false};
const DocumentState lowerUntitledChanged{QStringLiteral("/p/untitled"), true, false};

// These two are for Close rows and the next four for Save and SaveAs rows. Keep and Other are both
// 0, so a row has to use the name that suits its operation.
constexpr int letGo = 1;
constexpr int keep = 0;
constexpr int yes = static_cast<int>(Answer::Yes);
constexpr int no = static_cast<int>(Answer::No);
constexpr int cancel = static_cast<int>(Answer::Cancel);
constexpr int other = static_cast<int>(Answer::Other);

// The steps come in a fixed order: the question about changes, the name, the overwrite question,
// the encoding question, the write, the naming. A row stops where an answer ends the operation.
// For unnamed work closed with Yes the trace is "ask save Untitled", "choose", "write /p/new.zel",
// "name /p/new.zel"; if the dialog is cancelled it ends after "choose" and the document is kept.
const PolicyCase policyCases[] = {
    {"UnmodifiedNamedGoesWithoutAQuestion", Operation::Close, namedSaved, {}, letGo, {}},
    {"UnnamedWithoutWorkGoesWithoutAQuestion", Operation::Close, unnamedEmpty, {}, letGo, {}},
    {"UnnamedWorkIsAskedAboutAsUntitled",
     Operation::Close,
     unnamedWork,
     [](ScriptedSteps& s) { s.toSaveChanges = Answer::No; },
     letGo,
     {"ask save Untitled"}},
    {"NoLetsTheChangesGoUnsaved",
     Operation::Close,
     namedChanged,
     [](ScriptedSteps& s) { s.toSaveChanges = Answer::No; },
     letGo,
     {"ask save demo.zel"}},
    {"YesSavesUnderTheNameAndLetsGo",
     Operation::Close,
     namedChanged,
     {},
     letGo,
     {"ask save demo.zel", "write /p/demo.zel"}},
    {"CancelKeeps",
     Operation::Close,
     namedChanged,
     [](ScriptedSteps& s) { s.toSaveChanges = Answer::Cancel; },
     keep,
     {"ask save demo.zel"}},
    {"AnyOtherOutcomeKeeps",
     Operation::Close,
     namedChanged,
     [](ScriptedSteps& s) { s.toSaveChanges = Answer::Other; },
     keep,
     {"ask save demo.zel"}},
    {"AFailedSaveKeeps",
     Operation::Close,
     namedChanged,
     [](ScriptedSteps& s) { s.writes = false; },
     keep,
     {"ask save demo.zel", "write /p/demo.zel"}},
    {"YesForUnnamedWorkAsksForANameAndNamesItOnceWritten",
     Operation::Close,
     unnamedWork,
     {},
     letGo,
     {"ask save Untitled", "choose", "write /p/new.zel", "name /p/new.zel"}},
    {"ASaveDialogCancelledKeeps",
     Operation::Close,
     unnamedWork,
     [](ScriptedSteps& s) { s.chosen.reset(); },
     keep,
     {"ask save Untitled", "choose"}},
    {"AnOverwriteRefusedKeeps",
     Operation::Close,
     unnamedWork,
     [](ScriptedSteps& s) {
         // Both lines are needed, since the overwrite question is asked only if the file exists.
         // No means something else here than in the first question: there it gives up the changes,
         // here it only refuses the target, so the document must stay open.
         s.exists = true;
         s.toOverwrite = Answer::No;
     },
     keep,
     {"ask save Untitled", "choose", "ask overwrite /p/new.zel"}},
    {"ADocumentNamedUntitledIsSavedAs",
     Operation::Save,
     untitledChanged,
     {},
     yes,
     {"choose", "write /p/new.zel", "name /p/new.zel"}},
    {"UntitledInOtherLettersIsSavedDirectly",
     Operation::Save,
     lowerUntitledChanged,
     {},
     yes,
     {"write /p/untitled"}},
    {"AnEncodingThatCannotHoldTheTextIsAskedAbout",
     Operation::Save,
     namedChanged,
     [](ScriptedSteps& s) { s.encodingHolds = false; },
     yes,
     {"ask utf8 /p/demo.zel", "write /p/demo.zel as utf8"}},
    {"NoToUtf8WritesNothing",
     Operation::Save,
     namedChanged,
     [](ScriptedSteps& s) {
         s.encodingHolds = false;
         // A refusal to change the encoding ends the save as Cancel and not as No, unlike a
         // refusal to overwrite.
         s.toUtf8 = Answer::No;
     },
     cancel,
     {"ask utf8 /p/demo.zel"}},
    {"AFailedWriteIsCancel",
     Operation::Save,
     namedChanged,
     [](ScriptedSteps& s) { s.writes = false; },
     cancel,
     {"write /p/demo.zel"}},
    {"SaveAsOntoANewFileAsksNothing",
     Operation::SaveAs,
     namedChanged,
     {},
     yes,
     {"choose", "write /p/new.zel", "name /p/new.zel"}},
    {"SaveAsCancelled",
     Operation::SaveAs,
     namedChanged,
     [](ScriptedSteps& s) { s.chosen.reset(); },
     cancel,
     {"choose"}},
    {"SaveAsOverwriteYes",
     Operation::SaveAs,
     namedChanged,
     [](ScriptedSteps& s) { s.exists = true; },
     yes,
     {"choose", "ask overwrite /p/new.zel", "write /p/new.zel", "name /p/new.zel"}},
    {"SaveAsOverwriteNoGivesNo",
     Operation::SaveAs,
     namedChanged,
     [](ScriptedSteps& s) {
         s.exists = true;
         // The answer to the overwrite question is handed back as it is, so the caller gets No
         // here and Other in the row with Answer::Other.
         s.toOverwrite = Answer::No;
     },
     no,
     {"choose", "ask overwrite /p/new.zel"}},
    {"SaveAsOverwriteOtherGivesOther",
     Operation::SaveAs,
     namedChanged,
     [](ScriptedSteps& s) {
         s.exists = true;
         s.toOverwrite = Answer::Other;
     },
     other,
     {"choose", "ask overwrite /p/new.zel"}},
    {"SaveAsThatFailsKeepsTheOldName",
     Operation::SaveAs,
     namedChanged,
     [](ScriptedSteps& s) { s.writes = false; },
     cancel,
     {"choose", "write /p/new.zel"}},
};

INSTANTIATE_TEST_SUITE_P(Documents, SavePolicy, ::testing::ValuesIn(policyCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The table compares outcomes as plain integers through the constants above, which would follow
// any renumbering unnoticed. The values themselves are therefore fixed here.
TEST(Answer, CodesAreTheDialogButtonsNumbers) {
    EXPECT_EQ(static_cast<int>(Answer::Yes), 6);
    EXPECT_EQ(static_cast<int>(Answer::No), 7);
    EXPECT_EQ(static_cast<int>(Answer::Cancel), 2);
    EXPECT_EQ(static_cast<int>(Answer::Other), 0);
}

}  // namespace
