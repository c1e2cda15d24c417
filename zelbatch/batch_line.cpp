// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch_line.h"

#include <algorithm>
#include <optional>

#include "ascii_case.h"

namespace zelbatch {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view line) {
    while (!line.empty() && isBlank(line.front())) {
        line.remove_prefix(1);
    }
    while (!line.empty() && isBlank(line.back())) {
        line.remove_suffix(1);
    }
    return line;
}

// The interpreter echoes a line after "%%" has become "%".
std::string shownForm(std::string_view line) {
    std::string shown;
    for (std::size_t i = 0; i < line.size(); ++i) {
        shown += line[i];
        if (line[i] == '%' && i + 1 < line.size() && line[i + 1] == '%') {
            ++i;
        }
    }
    return shown;
}

constexpr std::string_view pauseCommand = "pause";

// The interpreter's own commands besides "pause". Programs of these names
// exist elsewhere and would do something else, so such a line is not run.
constexpr std::string_view ownCommands[] = {
    "assoc", "break", "call",  "cd",       "chdir",  "cls",  "color",    "copy",   "date",
    "del",   "dir",   "echo",  "endlocal", "erase",  "exit", "for",      "ftype",  "goto",
    "if",    "md",    "mkdir", "mklink",   "move",   "path", "popd",     "prompt", "pushd",
    "rd",    "rem",   "ren",   "rename",   "rmdir",  "set",  "setlocal", "shift",  "start",
    "time",  "title", "type",  "ver",      "verify", "vol"};

bool isOwnCommand(std::string_view word) {
    return std::ranges::any_of(ownCommands, [word](std::string_view command) {
        return equalsIgnoringCase(word, command);
    });
}

// Outside double quotes these chain, pipe or redirect commands.
constexpr std::string_view operators = "&|<>^";
// At the start of a line these mark echo, a label or a block.
constexpr std::string_view lineMarks = "@:(";

std::string quoted(char c) {
    return std::string("\"") + c + "\"";
}

struct Words {
    std::vector<std::string> words;
    bool firstWordQuoted = false;
    std::optional<std::string> problem;
};

Words splitWords(std::string_view line) {
    Words result;
    std::string word;
    bool inWord = false;
    bool inQuotes = false;
    const auto fail = [&result](std::string problem) {
        result.problem = std::move(problem);
        return result;
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\0') {
            return fail("a NUL byte");
        }
        if (c == '%') {
            if (i + 1 == line.size() || line[i + 1] != '%') {
                return fail("a \"%\" that is not part of \"%%\" (nothing is expanded)");
            }
            ++i;
        } else if (c == '"') {
            inQuotes = !inQuotes;
            inWord = true;
            result.firstWordQuoted = result.firstWordQuoted || result.words.empty();
            continue;
        } else if (!inQuotes && isBlank(c)) {
            if (inWord) {
                result.words.push_back(std::move(word));
                word.clear();
                inWord = false;
            }
            continue;
        } else if (!inQuotes && operators.find(c) != std::string_view::npos) {
            return fail(quoted(c) + " outside double quotes");
        }
        word += c;
        inWord = true;
    }
    if (inQuotes) {
        return fail("a double quote that is not closed");
    }
    if (inWord) {
        result.words.push_back(std::move(word));
    }
    return result;
}

BatchLine notUnderstood(std::string shown, std::string problem) {
    return {LineKind::NotUnderstood, {}, std::move(shown), std::move(problem)};
}

}  // namespace

BatchLine parseBatchLine(std::string_view line) {
    const std::string_view text = trimmed(line);
    if (text.empty()) {
        return {};
    }
    std::string shown = shownForm(text);
    if (lineMarks.find(text.front()) != std::string_view::npos) {
        return notUnderstood(std::move(shown), quoted(text.front()) + " at the start of the line");
    }
    Words split = splitWords(text);
    if (split.problem) {
        return notUnderstood(std::move(shown), std::move(*split.problem));
    }
    const std::string& first = split.words.front();
    if (!split.firstWordQuoted && equalsIgnoringCase(first, pauseCommand)) {
        if (split.words.size() > 1) {
            return notUnderstood(std::move(shown), "words after \"pause\"");
        }
        return {LineKind::Pause, {}, std::move(shown), {}};
    }
    if (!split.firstWordQuoted && isOwnCommand(first)) {
        return notUnderstood(std::move(shown),
                             "\"" + first + "\", a command of the interpreter, not a program");
    }
    return {LineKind::Command, std::move(split.words), std::move(shown), {}};
}

}  // namespace zelbatch
