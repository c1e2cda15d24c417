// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A limit on the test's own address space, this much beyond what it uses
// now, for the life of the object: allocations past it fail as when memory
// runs out. Only on Linux, and not with AddressSanitizer, whose shadow
// memory needs more room than any such limit leaves.

#include <QtGlobal>
#include <cstddef>

#include "sanitizer_build.h"

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#endif

class AddressSpaceLimit {
public:
    static constexpr bool available =
#ifdef Q_OS_LINUX
        !zeltest::addressSanitizerBuild;
#else
        false;
#endif

#ifdef Q_OS_LINUX
    explicit AddressSpaceLimit(std::size_t room) {
        getrlimit(RLIMIT_AS, &m_before);
        rlimit limit = m_before;
        limit.rlim_cur = usedNow() + room;
        setrlimit(RLIMIT_AS, &limit);
    }
    ~AddressSpaceLimit() {
        setrlimit(RLIMIT_AS, &m_before);
    }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

private:
    static std::size_t usedNow() {
        std::size_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    }

    rlimit m_before{};
#else
    explicit AddressSpaceLimit(std::size_t) {}
#endif
};
