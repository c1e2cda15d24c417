// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The console programs' golden cases and the line-end forms each runs in;
// free of any system call, so the Windows tests share them.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zeltest {

enum class LineEnding { Lf, CrLf, Cr };
inline constexpr LineEnding allLineEndings[] = {LineEnding::Lf, LineEnding::CrLf, LineEnding::Cr};
std::string_view lineEndingName(LineEnding ending);

// `lfText` with every LF turned into `ending`.
std::string withLineEndings(std::string_view lfText, LineEnding ending);

// A golden case: `<name>.zel` and the expected result `<name>.expected` side by side.
struct GoldenCase {
    std::string name;
    std::string source;    // with LF line ends; each test also runs its CR LF and CR forms
    std::string expected;  // the exact bytes of the result file
};
std::vector<GoldenCase> loadGoldenCases(const std::filesystem::path& folder);

// What zelcrossref prints for a listing: the block between the heading and
// the separator, with the empty line after it.
std::string printedBlockOf(const std::string& listing);

// zelcrossref's listing of a source named `argument`, whose block and
// numbered copy are given.
std::string listingText(std::string_view argument, std::string_view block,
                        std::string_view numberedCopy);

std::string readBytes(const std::filesystem::path& file);

}  // namespace zeltest
