// SPDX-License-Identifier: GPL-3.0-or-later
// The main of test programs that need the system-faults library: it starts
// the program again with the library loaded when it is not.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "system_faults.h"

namespace zeltest {
namespace {

using AllowThreads = void (*)(long);

AllowThreads allowThreadsFunction() {
    void* symbol = dlsym(RTLD_DEFAULT, "zeltestAllowThreads");
    AllowThreads function = nullptr;
    static_assert(sizeof function == sizeof symbol);
    std::memcpy(&function, &symbol, sizeof function);
    return function;
}

}  // namespace

ThreadAllowance::ThreadAllowance(long count) {
    allowThreadsFunction()(count);
}

ThreadAllowance::~ThreadAllowance() {
    allowThreadsFunction()(-1);
}

}  // namespace zeltest

int main(int argc, char** argv) {
    if (!zeltest::allowThreadsFunction()) {
        ::setenv("LD_PRELOAD", ZELTEST_SYSTEM_FAULTS, 1);
        ::execv("/proc/self/exe", argv);
        std::perror("cannot start the tests again with the system-faults library");
        return EXIT_FAILURE;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
