// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace zeltest {

// The checker's result file for a source file's bytes, computed the slow,
// literal way: the whole text joined with LF, cleaned by CLEANSTRINGSCOMMENTS,
// then counted byte by byte. The program must agree with it on every input.
std::string referenceBracketReport(std::string_view fileBytes);

}  // namespace zeltest
