// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace zel {

// Runs work(thread) for thread 0 on this thread and at the same time for
// threads 1 to threadCount - 1 on helper threads; where the system refuses a
// helper, this thread does that work after its own. The first failure is
// passed on once all have ended.
void runSideBySide(const std::function<void(unsigned)>& work, unsigned threadCount);

}  // namespace zel
