// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zelbatch {

// What stands at a path, for starting a program: only a file we may run
// counts as one; a folder is passed over like a missing file.
enum class FileKind { Missing, Runnable, NotRunnable };
using FileProbe = std::function<FileKind(const std::filesystem::path&)>;

struct SearchPlaces {
    std::filesystem::path workingDirectory;
    std::optional<std::filesystem::path> ownFolder;  // zelbatch's own folder, when known
    std::string pathVariable;                        // folders separated by ":"
};

enum class LookupOutcome { Found, NotRunnable, NotFound };

struct Lookup {
    LookupOutcome outcome = LookupOutcome::NotFound;
    std::filesystem::path file;  // the program found, or the first file found that may not run
};

// Finds the program a batch line names. A name with a "/" is a path from the
// working directory; any other name is looked for in the working directory,
// then in zelbatch's own folder, then in each folder of PATH. A name ending
// in ".exe" (any case) is looked for in each place as written, then without
// that ending, since programs elsewhere have none. The first runnable file
// wins.
Lookup findProgram(std::string_view name, const SearchPlaces& places, const FileProbe& probe);

}  // namespace zelbatch
