// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/consumedbytes.h"

#include <QtGlobal>
#include <cstdint>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#include <unistd.h>
#endif

ConsumedBytes::ConsumedBytes(QByteArray& bytes) {
#if defined(Q_OS_LINUX)
    // data() of a shared array would copy it; raw data is not the array's.
    if (bytes.isDetached()) {
        m_begin = bytes.data();
    }
#else
    Q_UNUSED(bytes);
#endif
}

// Whole pages strictly inside the bytes read, so that nothing before or after
// them (the allocator's own records) is touched.
void ConsumedBytes::readUpTo(qsizetype end) {
#if defined(Q_OS_LINUX)
    if (m_begin == nullptr) {
        return;
    }
    const auto page = static_cast<qsizetype>(sysconf(_SC_PAGESIZE));
    // How far the bytes begin past a page's start.
    const auto into = static_cast<qsizetype>(reinterpret_cast<std::uintptr_t>(m_begin) %
                                             static_cast<std::uintptr_t>(page));
    const qsizetype firstPage = (m_givenBack + into + page - 1) / page * page - into;
    const qsizetype pastLastPage = (end + into) / page * page - into;
    if (pastLastPage > firstPage &&
        madvise(m_begin + firstPage, static_cast<size_t>(pastLastPage - firstPage),
                MADV_DONTNEED) == 0) {
        m_givenBack = pastLastPage;
    }
#else
    Q_UNUSED(end);
#endif
}
