// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string_view>

#include "entries/entry_lines.h"
#include "listing/numbered_text.h"
#include "source_text.h"

namespace zel::crossref {

inline constexpr std::string_view listingFileName = "crossref-result.txt";
inline constexpr std::string_view listingSeparator =
    "----------------Input File ----------------------------------------------";

// The folder of the source file named by the argument, where its listing goes:
// everything before the last separator (a root keeps its separator), or the
// working directory, ".", when the argument names no folder.
std::filesystem::path folderOf(std::string_view INFILESTRING);

// Hands the listing to out(piece), piece by piece: the heading naming the
// argument, an empty line, the block, an empty line, the separator line, the
// numbered copy and a final empty line.
template <class Out>
void writeListing(std::string_view INFILESTRING, const EntryLines& RESULT,
                  const NumberedText& NUMBEREDTEXT, Out&& out) {
    constexpr std::string_view lineEnd = "\r\n";
    out(std::string_view("Cross-reference of: "));
    out(INFILESTRING);
    out(lineEnd);
    out(lineEnd);
    RESULT.writeTo(out);
    out(lineEnd);
    out(listingSeparator);
    out(lineEnd);
    NUMBEREDTEXT.writeTo(out);
    out(lineEnd);
}

// Writes the listing into `file`, replacing it only once it is complete.
void writeListingFile(const std::filesystem::path& file, std::string_view INFILESTRING,
                      const EntryLines& RESULT, const NumberedText& NUMBEREDTEXT);

}  // namespace zel::crossref
