// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace zel {

// Writes `bytes` to standard output exactly as they are (no line-end
// translation on any platform) and flushes them; a failure throws FileError.
void writeStandardOutput(std::string_view bytes);

}  // namespace zel
