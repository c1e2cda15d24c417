// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_lookup.h"

#include <vector>

#include "ascii_case.h"
#include "platform_args.h"

namespace zelbatch {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view windowsEnding = ".exe";

bool endsWithWindowsEnding(std::string_view name) {
    if (name.size() <= windowsEnding.size()) {
        return false;
    }
    return equalsIgnoringCase(name.substr(name.size() - windowsEnding.size()), windowsEnding);
}

std::vector<fs::path> spellings(std::string_view name) {
    std::vector<fs::path> names{zel::pathFromArgument(name)};
    if (endsWithWindowsEnding(name)) {
        names.push_back(zel::pathFromArgument(name.substr(0, name.size() - windowsEnding.size())));
    }
    return names;
}

// An empty entry of PATH means the working directory, a relative one is
// taken from it.
std::vector<fs::path> searchFolders(const SearchPlaces& places) {
    std::vector<fs::path> folders{places.workingDirectory};
    if (places.ownFolder) {
        folders.push_back(*places.ownFolder);
    }
    std::string_view rest = places.pathVariable;
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        folders.push_back(places.workingDirectory / zel::pathFromArgument(rest.substr(0, colon)));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return folders;
}

}  // namespace

Lookup findProgram(std::string_view name, const SearchPlaces& places, const FileProbe& probe) {
    if (name.empty()) {
        return {};
    }
    const bool isPath = name.find('/') != std::string_view::npos;
    const auto folders =
        isPath ? std::vector<fs::path>{places.workingDirectory} : searchFolders(places);
    std::optional<fs::path> firstNotRunnable;
    for (const auto& folder : folders) {
        for (const auto& spelling : spellings(name)) {
            const fs::path candidate = folder / spelling;
            switch (probe(candidate)) {
                case FileKind::Runnable:
                    return {LookupOutcome::Found, candidate};
                case FileKind::NotRunnable:
                    firstNotRunnable = firstNotRunnable.value_or(candidate);
                    break;
                case FileKind::Missing:
                    break;
            }
        }
    }
    if (firstNotRunnable) {
        return {LookupOutcome::NotRunnable, *firstNotRunnable};
    }
    return {};
}

}  // namespace zelbatch
