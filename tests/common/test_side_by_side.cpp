// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <new>
#include <stdexcept>
#include <thread>

#include "side_by_side.h"
#include "system_faults.h"

namespace {

class SideBySideRefused : public ::testing::TestWithParam<long> {};

TEST_P(SideBySideRefused, EveryPartIsWorkedOnOnceWhateverTheSystemRefuses) {
    std::array<std::atomic<int>, 4> worked{};
    {
        const zeltest::ThreadAllowance allowance(GetParam());
        zel::runSideBySide([&](unsigned part) { ++worked[part]; }, 4);
    }
    for (const auto& times : worked) {
        EXPECT_EQ(times, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(ThreadsAllowed, SideBySideRefused, ::testing::Values(0L, 1L, 2L, 3L));

TEST(SideBySide, AFailureComesBackOnlyOnceEveryHelperHasEnded) {
    // The first helper starts and the second is refused, then the work on
    // this thread fails while the helper is still busy.
    std::atomic<bool> helperEnded = false;
    const zeltest::ThreadAllowance allowance(1);
    try {
        zel::runSideBySide(
            [&](unsigned part) {
                if (part == 1) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    helperEnded = true;
                } else if (part == 0) {
                    throw std::runtime_error("part 0 failed");
                }
            },
            3);
        FAIL() << "no failure";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), "part 0 failed");
        EXPECT_TRUE(helperEnded);
    }
}

TEST(SideBySide, AHelpersRunningOutOfMemoryReachesTheCaller) {
    std::atomic<int> worked = 0;
    const auto work = [&](unsigned part) {
        ++worked;
        if (part == 1) {
            throw std::bad_alloc();
        }
    };
    EXPECT_THROW(zel::runSideBySide(work, 2), std::bad_alloc);
    EXPECT_EQ(worked, 2);
}

}  // namespace
