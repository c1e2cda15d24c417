// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelbatch {

enum class LineKind { Empty, Pause, Command, NotUnderstood };

// One line of a batch file, read the way the command interpreter reads the
// lines the editor writes.
struct BatchLine {
    LineKind kind = LineKind::Empty;
    std::vector<std::string> words;  // Command: the program's name, then its arguments
    std::string shown;               // the line as it is echoed before it runs
    std::string problem;             // NotUnderstood: what in the line is not understood
};

// Words are separated by blanks and tabs; double quotes group words and are
// dropped ("" alone is an empty word); "%%" is one "%"; every other byte,
// backslashes included, stays as it is. "pause" alone is the pause. A line is
// not understood, and never guessed at, when it holds:
// - a "%" outside "%%": variables and batch arguments are not expanded;
// - "&", "|", "<", ">" or "^" outside double quotes: commands are not
//   chained, piped or redirected;
// - a double quote that is not closed, or a NUL byte;
// - "@", ":" or "(" at its start (echo marks, labels, blocks);
// - one of the interpreter's own commands other than a lone "pause" as its
//   first word, unquoted: a program of that name would do something else.
BatchLine parseBatchLine(std::string_view line);

}  // namespace zelbatch
