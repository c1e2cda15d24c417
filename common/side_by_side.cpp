// SPDX-License-Identifier: GPL-3.0-or-later
#include "side_by_side.h"

#include <exception>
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
    std::vector<std::thread> helpers;
    for (unsigned thread = 1; thread < threadCount; ++thread) {
        helpers.emplace_back(workAndKeepFailure, thread);
    }
    workAndKeepFailure(0);
    for (std::thread& helper : helpers) {
        helper.join();
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

}  // namespace zel
