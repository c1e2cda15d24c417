// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For test programs linked with the system-faults main, which runs them with
// the system-faults library loaded (system_faults.cpp).

namespace zeltest {

// While it lives, only `count` more threads may start; every further one is
// refused as by a system at its limit.
class ThreadAllowance {
public:
    explicit ThreadAllowance(long count);
    ~ThreadAllowance();
    ThreadAllowance(const ThreadAllowance&) = delete;
    ThreadAllowance& operator=(const ThreadAllowance&) = delete;
};

}  // namespace zeltest
