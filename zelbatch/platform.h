// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What zelbatch asks of the operating system. Only the POSIX form exists:
// on Windows the system's own command interpreter runs batch files.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "program_lookup.h"

namespace zelbatch::platform {

FileKind probeProgramFile(const std::filesystem::path& file);

struct ProgramRun {
    bool started = false;
    int exitStatus = 0;   // once started: its status, 128 + the signal's number when one ended it
    std::string failure;  // when it could not be started: the system's reason
};

// Starts `program` directly, never through a shell, with `arguments` (the
// first is the name it is given) and waits until it ends. Meanwhile an
// interrupt from the terminal ends the program but not zelbatch, so the lines
// after it, a pause above all, still run.
ProgramRun runAndWait(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments);

// Waits for one key on a terminal, which is put in raw mode meanwhile and
// restored afterwards, also when a signal ends zelbatch; typed-ahead keys do
// not count. Elsewhere reads one byte. Returns at once at the end of input.
void waitForOneKey();

// The folder of zelbatch's own program file, when it can be told.
std::optional<std::filesystem::path> ownFolder(const char* argumentZero);

}  // namespace zelbatch::platform
