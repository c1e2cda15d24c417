// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace zel {

// Hands `file` to the desktop's "open" action and returns at once. Whether a
// program took it is not known and not reported: with no desktop, no opener or
// a refusal nothing happens.
void openWithDesktop(const std::filesystem::path& file);

}  // namespace zel
