// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace zelbatch {

inline constexpr std::string_view PAUSEPROMPT = "Press any key to continue . . .";

// Shows the prompt on standard output and waits for one key; at the end of
// input it goes on at once.
void pauseForKey();

}  // namespace zelbatch
