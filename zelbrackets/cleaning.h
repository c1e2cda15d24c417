// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Removing string contents and comment texts from a program text. These are
// the checker's definition of "cleaned"; the checker itself counts over the
// cleaned text in one pass (see cleaned_text_scan.h) without building it.

#include <string>
#include <string_view>

namespace zelbrackets {

// Stands for ";;" while comments are removed; a source byte 0x91 therefore
// opens a comment too.
inline constexpr std::string_view MAGIC1 = "\x91";

// STR with every occurrence of SEARCHFOR replaced, from left to right, never
// overlapping; an empty SEARCHFOR is never found.
std::string REPLACEIN(std::string_view SEARCHFOR, std::string_view REPLACESTR,
                      std::string_view STR);

// INSTRING without what lies between an opening FROMCH and the next TOCH; the
// delimiters stay. A delimiter counts only when it is exactly one byte.
std::string DELETETHRU(std::string_view FROMCH, std::string_view TOCH, std::string_view INSTRING);

// INCODE without string contents and comment texts, delimiters kept.
std::string CLEANSTRINGSCOMMENTS(std::string_view INCODE);

}  // namespace zelbrackets
