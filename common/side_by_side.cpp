// SPDX-License-Identifier: GPL-3.0-or-later
#include "side_by_side.h"

#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace zel {

void runSideBySide(const std::function<void(unsigned)>& work, unsigned threadCount) {
    std::vector<std::exception_ptr> failures(threadCount);
    const auto workAndKeepFailure = [&](unsigned thread) {
        try {
            work(thread);
        } catch (...) {
            failures[thread] = std::current_exception();
        }
    };
    {
        // Joined when the block is left, however it is left.
        std::vector<std::jthread> helpers;
        helpers.reserve(threadCount);
        unsigned started = 1;
        try {
            for (; started < threadCount; ++started) {
                helpers.emplace_back(workAndKeepFailure, started);
            }
        } catch (const std::system_error&) {
            // The system refused a thread: the rest is done here.
        }
        workAndKeepFailure(0);
        for (unsigned thread = started; thread < threadCount; ++thread) {
            workAndKeepFailure(thread);
        }
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

}  // namespace zel
