// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

// The arguments after the program name. On Windows they come from the wide
// command line as UTF-8, so no character is lost to the ANSI code page;
// elsewhere they are the bytes the shell passed.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// A path from an argument as commandLineArguments returned it.
std::filesystem::path pathFromArgument(std::string_view argument);

}  // namespace zel
