// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "core/search/searchstate.h"
#include "qtprinting.h"

namespace {

// A span of the text in QString indices.
struct Span {
    qsizetype start = 0;
    qsizetype end = 0;

    friend bool operator==(const Span&, const Span&) = default;
};

void PrintTo(const Span& span, std::ostream* out) {
    *out << span.start << "-" << span.end;
}

// A text in memory whose selection is checked in QString indices, counted
// by QString, against the commands' own counting.
class MemoryText final : public SearchableText {
public:
    explicit MemoryText(const QString& text, Span selection = {})
        : m_utf8(text.toUtf8()),
          m_selection{text.left(selection.start).toUtf8().size(),
                      text.left(selection.end).toUtf8().size()} {}

    QByteArrayView text() const override { return m_utf8; }
    ByteRange selection() const override { return m_selection; }
    void select(ByteRange range) override { m_selection = range; }

    void replaceSelection(QByteArrayView utf8Replacement) override {
        m_utf8.replace(m_selection.start, m_selection.end - m_selection.start, utf8Replacement);
        const qsizetype caret = m_selection.start + utf8Replacement.size();
        m_selection = {caret, caret};
        ++undoSteps;
        m_lastWasSelection = true;
    }

    void replaceRanges(const std::vector<ByteRange>& ranges, QByteArrayView utf8Replacement,
                       bool joinLastStep) override {
        EXPECT_TRUE(!joinLastStep || m_lastWasSelection) << "nothing to join";
        for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
            m_utf8.replace(range->start, range->end - range->start, utf8Replacement);
        }
        undoSteps += joinLastStep ? 0 : 1;
        m_lastWasSelection = false;
    }

    void focus() override { ++focusCount; }

    QString string() const { return QString::fromUtf8(m_utf8); }
    Span selectedSpan() const { return {indexOf(m_selection.start), indexOf(m_selection.end)}; }

    int undoSteps = 0;
    int focusCount = 0;

private:
    qsizetype indexOf(qsizetype position) const {
        return QString::fromUtf8(m_utf8.left(position)).size();
    }

    QByteArray m_utf8;
    ByteRange m_selection;
    bool m_lastWasSelection = false;
};

// A message as "caption|text", with "!" before a warning's caption.
std::vector<QString>* g_messages = nullptr;

void record(const SearchMessage& message) {
    g_messages->push_back((message.warning ? QStringLiteral("!") : QString()) + message.caption +
                          QStringLiteral("|") + message.text);
}

enum class Press {
    FindMenu,       // findMenuItemClick: the search starts at the top
    FindButton,     // the find dialog's find button
    ReplaceFind,    // the replace dialog's find button
    ReplaceButton,  // the replace dialog's replace button
    ReplaceAll,     // the replace dialog's replace-all button
};

struct Step {
    Press press;
    Span selection;  // afterwards
    qsizetype fPos;
    bool found;
    const char* message = "";    // "" for none
    const char* text = nullptr;  // afterwards; nullptr: unchanged
};

struct SearchCase {
    const char* name;
    const char* text;  // UTF-8
    Span selection;
    SearchState state;
    const char* findText;
    const char* replaceText;
    bool matchCase;
    std::vector<Step> steps;
    int undoSteps = 0;  // at the end
};

void PrintTo(const SearchCase& c, std::ostream* out) {
    *out << c.name;
}

SearchRequest requestFor(const SearchCase& c, Press press) {
    const SearchDialog dialog =
        press == Press::FindButton ? SearchDialog::Find : SearchDialog::Replace;
    return {dialog, QString::fromUtf8(c.findText), QString::fromUtf8(c.replaceText), c.matchCase,
            press == Press::ReplaceAll};
}

void pressButton(Press press, const SearchRequest& request, SearchState& state, MemoryText& text) {
    switch (press) {
        case Press::FindMenu:
            state.fPos = 0;
            break;
        case Press::FindButton:
        case Press::ReplaceFind:
            searchStep(state, text, request, record);
            break;
        case Press::ReplaceButton:
        case Press::ReplaceAll:
            replaceCommand(state, text, request, record);
            break;
    }
}

class SearchCommands : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchCommands, StepByStep) {
    const SearchCase& c = GetParam();
    MemoryText text(QString::fromUtf8(c.text), c.selection);
    SearchState state = c.state;
    QString expectedText = QString::fromUtf8(c.text);
    for (size_t index = 0; index < c.steps.size(); ++index) {
        const Step& step = c.steps[index];
        SCOPED_TRACE(testing::Message() << "press " << index + 1);
        std::vector<QString> messages;
        g_messages = &messages;
        pressButton(step.press, requestFor(c, step.press), state, text);
        if (step.text != nullptr) {
            expectedText = QString::fromUtf8(step.text);
        }
        EXPECT_EQ(text.string(), expectedText);
        EXPECT_EQ(text.selectedSpan(), step.selection);
        EXPECT_EQ(state.fPos, step.fPos);
        EXPECT_EQ(state.found, step.found);
        const std::vector<QString> expectedMessages =
            *step.message == '\0' ? std::vector<QString>{}
                                  : std::vector<QString>{QString::fromUtf8(step.message)};
        EXPECT_EQ(messages, expectedMessages);
    }
    EXPECT_EQ(text.undoSteps, c.undoSteps);
}

const char* const kNotFound = "!Find|Text was not found!";
const char* const kNotFoundReplacing = "!Replace|Text was not found!";

INSTANTIATE_TEST_SUITE_P(
    Table, SearchCommands,
    ::testing::Values(
        SearchCase{"FindStepsThroughThenSaysNotFoundOnceThenStartsAgain",
                   "ab ab ab",
                   {},
                   {5, false},
                   "ab",
                   "",
                   false,
                   {{Press::FindMenu, {}, 0, false},
                    {Press::FindButton, {0, 2}, 2, true},
                    {Press::FindButton, {3, 5}, 5, true},
                    {Press::FindButton, {6, 8}, 8, true},
                    {Press::FindButton, {6, 8}, 0, false, kNotFound},
                    {Press::FindButton, {0, 2}, 2, true}}},
        SearchCase{"AnyCaseFindsEverySpelling",
                   "print PRINT Print",
                   {},
                   {},
                   "print",
                   "",
                   false,
                   {{Press::FindButton, {0, 5}, 5, true},
                    {Press::FindButton, {6, 11}, 11, true},
                    {Press::FindButton, {12, 17}, 17, true}}},
        SearchCase{"MatchCaseFindsOnlyItsSpelling",
                   "PRINT Print print",
                   {},
                   {},
                   "print",
                   "",
                   true,
                   {{Press::FindButton, {12, 17}, 17, true},
                    {Press::FindButton, {12, 17}, 0, false, kNotFound}}},
        SearchCase{"InsideALongerWord",
                   "reprinted",
                   {},
                   {},
                   "print",
                   "",
                   false,
                   {{Press::FindButton, {2, 7}, 7, true}}},
        SearchCase{"EmptySearchTextIsNeverFound",
                   "abc",
                   {1, 2},
                   {2, true},
                   "",
                   "",
                   false,
                   {{Press::FindButton, {1, 2}, 0, false, kNotFound},
                    {Press::FindButton, {1, 2}, 0, false, kNotFound}}},
        SearchCase{"LineBreaksOnlyAsTheirCharacters",
                   "a\r\nb a b",
                   {},
                   {},
                   "a\r\nb",
                   "",
                   false,
                   {{Press::FindButton, {0, 4}, 4, true},
                    {Press::FindButton, {0, 4}, 0, false, kNotFound}}},
        SearchCase{"CaretPlaysNoPart",
                   "ab ab",
                   {0, 0},
                   {3, false},
                   "ab",
                   "",
                   true,
                   {{Press::ReplaceFind, {3, 5}, 5, true}}},
        SearchCase{"OffsetsAreCharacters",
                   "\xC3\xA9\xF0\x9F\x98\x80 caf\xC3\xA9 CAF\xC3\x89",
                   {},
                   {},
                   "caf\xC3\xA9",
                   "",
                   false,
                   {{Press::FindButton, {4, 8}, 8, true}, {Press::FindButton, {9, 13}, 13, true}}},
        // The text changed since the last search: it goes on from fPos, here
        // between the halves of a character beyond the Basic Multilingual Plane.
        SearchCase{"FromInsideACharacter",
                   "x\xF0\x9F\x98\x80x",
                   {},
                   {2, false},
                   "x",
                   "",
                   true,
                   {{Press::FindButton, {3, 4}, 4, true}}},
        SearchCase{"ReplaceWithNothingFoundReplacesTheUsersSelection",
                   "xyz",
                   {0, 1},
                   {},
                   "q",
                   "Q",
                   false,
                   {{Press::ReplaceButton, {1, 1}, 0, false, kNotFoundReplacing, "Qyz"}},
                   1},
        SearchCase{"ReplaceAfterAFindReplacesWithoutSearching",
                   "abcb",
                   {},
                   {},
                   "b",
                   "XY",
                   true,
                   {{Press::FindButton, {1, 2}, 2, true},
                    {Press::ReplaceButton, {3, 3}, 3, false, "", "aXYcb"},
                    {Press::ReplaceFind, {4, 5}, 5, true},
                    {Press::ReplaceButton, {6, 6}, 6, false, "", "aXYcXY"}},
                   2},
        SearchCase{"ReplaceSearchesFirstThenReplacesOneAtATime",
                   "a a",
                   {},
                   {},
                   "a",
                   "bb",
                   true,
                   {{Press::ReplaceButton, {2, 2}, 2, false, "", "bb a"},
                    {Press::ReplaceButton, {5, 5}, 5, false, "", "bb bb"},
                    {Press::ReplaceButton, {5, 5}, 0, false, kNotFoundReplacing}},
                   2},
        // found still holds after the user moved the caret: nothing is replaced.
        SearchCase{"ReplaceOfAnEmptySelectionAfterAFind",
                   "a a",
                   {0, 0},
                   {1, true},
                   "a",
                   "b",
                   true,
                   {{Press::ReplaceButton, {0, 0}, 1, false}}},
        SearchCase{
            "ReplaceAllNeverSearchesWhatItPutIn",
            "aXa",
            {},
            {},
            "a",
            "aa",
            true,
            {{Press::ReplaceAll, {5, 5}, 0, false, "Replace|2  replacements made.", "aaXaa"}},
            1},
        SearchCase{
            "ReplaceAllWithNothingAfterFPosStartsOverAtTheTop",
            "a a a",
            {5, 5},
            {5, false},
            "a",
            "b",
            true,
            {{Press::ReplaceAll, {5, 5}, 0, false, "Replace|3  replacements made.", "b b b"}},
            1},
        SearchCase{"ReplaceAllWithNoOccurrenceCountsNone",
                   "abc",
                   {1, 1},
                   {},
                   "x",
                   "y",
                   true,
                   {{Press::ReplaceAll, {1, 1}, 0, false, "Replace|0  replacements made."}}},
        SearchCase{
            "ReplaceAllStopsAtTheEndOfTheText",
            "a b a",
            {},
            {1, false},
            "a",
            "x",
            true,
            {{Press::ReplaceAll, {5, 5}, 0, false, "Replace|1  replacements made.", "a b x"}},
            1},
        SearchCase{
            "ReplaceAllExample",
            "AB ab aB",
            {},
            {},
            "ab",
            "x",
            false,
            {{Press::ReplaceAll, {5, 5}, 0, false, "Replace|3  replacements made.", "x x x"}},
            1},
        // The user's selection is replaced first; the search then starts at
        // the top and finds what that replacement put in.
        SearchCase{"ReplaceAllAfterTheUsersSelection",
                   "xx y",
                   {0, 2},
                   {4, false},
                   "y",
                   "y",
                   true,
                   {{Press::ReplaceAll, {3, 3}, 0, false, "Replace|3  replacements made.", "y y"}},
                   1},
        SearchCase{
            "ReplaceAllAfterAFindStartsWithTheFoundOne",
            "ab ab ab",
            {},
            {},
            "ab",
            "c",
            true,
            {{Press::FindButton, {0, 2}, 2, true},
             {Press::FindButton, {3, 5}, 5, true},
             {Press::ReplaceAll, {6, 6}, 0, false, "Replace|2  replacements made.", "ab c c"}},
            1},
        SearchCase{"ReplaceAllKeepsEveryCharacterAroundSharpS",
                   "\xC3\x9F"
                   "a \xC3\x9F"
                   "A SSA",
                   {},
                   {},
                   "\xC3\x9F"
                   "a",
                   "\xF0\x9F\x98\x80",
                   false,
                   {{Press::ReplaceAll,
                     {5, 5},
                     0,
                     false,
                     "Replace|2  replacements made.",
                     "\xF0\x9F\x98\x80 \xF0\x9F\x98\x80 SSA"}},
                   1}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(SearchStep, GivesTheTextTheFocusOnlyWhenItFinds) {
    MemoryText text(QStringLiteral("abc"));
    SearchState state;
    std::vector<QString> messages;
    g_messages = &messages;
    searchStep(state, text, {SearchDialog::Find, QStringLiteral("x"), {}, false, false}, record);
    EXPECT_EQ(text.focusCount, 0);
    searchStep(state, text, {SearchDialog::Find, QStringLiteral("b"), {}, false, false}, record);
    EXPECT_EQ(text.focusCount, 1);
}

// Replace All as the replace command's loop of search steps and
// replacements would do it, one after the other.
struct Outcome {
    QString text;
    SearchState state;
    std::vector<QString> messages;
};

Outcome literalReplaceAll(MemoryText text, SearchState state, SearchRequest request) {
    std::vector<QString> messages;
    g_messages = &messages;
    qsizetype count = 0;
    const auto replaceSelected = [&](bool fromSearch) {
        const Span selection = text.selectedSpan();
        if (selection.start != selection.end) {
            text.replaceSelection(request.replaceText.toUtf8());
            ++count;
            if (fromSearch) {
                state.fPos = selection.start + request.replaceText.size();
            }
        }
    };
    bool fromSearch = state.found;
    if (!state.found) {
        searchStep(state, text, request, record);
        fromSearch = state.found;
    }
    replaceSelected(fromSearch);
    state.found = false;
    do {
        searchStep(state, text, request, record);
        if (state.found) {
            replaceSelected(true);
        }
    } while (state.found);
    messages.push_back(QStringLiteral("Replace|") + QString::number(count) +
                       QStringLiteral("  replacements made."));
    return {text.string(), state, messages};
}

struct LoopCase {
    const char* text;
    Span selection;
    SearchState state;
    const char* findText;
    const char* replaceText;
    bool matchCase;
};

class ReplaceAllAsTheLoop : public ::testing::TestWithParam<LoopCase> {};

TEST_P(ReplaceAllAsTheLoop, GivesTheSameTextCountAndState) {
    const LoopCase& c = GetParam();
    const SearchRequest request{SearchDialog::Replace, QString::fromUtf8(c.findText),
                                QString::fromUtf8(c.replaceText), c.matchCase, true};
    MemoryText text(QString::fromUtf8(c.text), c.selection);
    const Outcome expected = literalReplaceAll(text, c.state, request);
    SearchState state = c.state;
    std::vector<QString> messages;
    g_messages = &messages;
    replaceCommand(state, text, request, record);
    EXPECT_EQ(text.string(), expected.text);
    EXPECT_EQ(state.fPos, expected.state.fPos);
    EXPECT_EQ(state.found, expected.state.found);
    EXPECT_EQ(messages, expected.messages);
    EXPECT_LE(text.undoSteps, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceAllAsTheLoop,
    ::testing::Values(LoopCase{"aaaaa", {}, {}, "aa", "a", true},
                      LoopCase{"aaaaa", {}, {}, "aa", "aaa", true},
                      LoopCase{"aaaaa", {}, {1, false}, "aa", "", true},
                      LoopCase{"abAB aBab", {}, {}, "ab", "AB", false},
                      LoopCase{"abAB aBab", {2, 4}, {3, true}, "ab", "-", false},
                      LoopCase{"xyxyx", {0, 5}, {5, false}, "yx", "yxyx", true},
                      LoopCase{"xyxyx", {1, 2}, {5, false}, "x", "xx", true},
                      LoopCase{"\xE2\x84\xAA k K \xC5\xBF", {}, {}, "K", "\xE2\x84\xAA", false},
                      LoopCase{"\xF0\x90\x90\x80\xF0\x90\x90\xA8 \xF0\x90\x90\x80",
                               {},
                               {1, false},
                               "\xF0\x90\x90\xA8",
                               "x",
                               false},
                      LoopCase{"line\r\nline\r\n", {}, {}, "\r\n", "\n", true},
                      LoopCase{"abc", {}, {}, "", "x", false}));

}  // namespace
