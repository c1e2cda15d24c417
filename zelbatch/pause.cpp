// SPDX-License-Identifier: GPL-3.0-or-later
#include "pause.h"

#include <cstdio>

#include "platform.h"

namespace zelbatch {

void pauseForKey() {
    std::fwrite(PAUSEPROMPT.data(), 1, PAUSEPROMPT.size(), stdout);
    std::fflush(stdout);
    platform::waitForOneKey();
    // The key is not echoed; the next output starts on a line of its own.
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

}  // namespace zelbatch
