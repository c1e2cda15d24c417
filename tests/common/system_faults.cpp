// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded ahead of the C library (LD_PRELOAD) into a program under test, this
// makes the system fail the way it does at its limits:
// - ZELTEST_THREADS_ALLOWED=N: once N threads have started, every further one
//   is refused with EAGAIN, as under a limit on processes.
// - ZELTEST_CLOSE_ERROR=E: closing a regular file open for writing closes it
//   and then fails with errno E, as some file systems report a disk that
//   filled up before the last data reached it.
// A test program that has it loaded sets the threads still allowed with
// zeltestAllowThreads (a negative count: any number).
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

template <class Function>
Function nextDefinition(const char* name) {
    void* symbol = dlsym(RTLD_NEXT, name);
    Function function;
    static_assert(sizeof function == sizeof symbol);
    std::memcpy(&function, &symbol, sizeof function);
    return function;
}

long fromEnvironment(const char* name, long unset) {
    const char* value = std::getenv(name);
    return value ? std::strtol(value, nullptr, 10) : unset;
}

constexpr long notReadYet = -2;
constinit std::atomic<long> threadsAllowed{notReadYet};

bool refuseThread() {
    long allowed = threadsAllowed.load();
    if (allowed == notReadYet) {
        threadsAllowed.compare_exchange_strong(allowed,
                                               fromEnvironment("ZELTEST_THREADS_ALLOWED", -1));
        allowed = threadsAllowed.load();
    }
    while (allowed > 0) {
        if (threadsAllowed.compare_exchange_weak(allowed, allowed - 1)) {
            return false;
        }
    }
    return allowed == 0;
}

bool regularFileOpenForWriting(int handle) {
    const int flags = fcntl(handle, F_GETFL);
    struct stat status {};
    return flags != -1 && (flags & O_ACCMODE) != O_RDONLY && fstat(handle, &status) == 0 &&
           S_ISREG(status.st_mode);
}

}  // namespace

extern "C" {

void zeltestAllowThreads(long count) {
    threadsAllowed = count;
}

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                   void* argument) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto create = nextDefinition<Create>("pthread_create");
    if (refuseThread()) {
        return EAGAIN;
    }
    return create(thread, attributes, start, argument);
}

int close(int handle) {
    static const auto closeHandle = nextDefinition<int (*)(int)>("close");
    static const int error = static_cast<int>(fromEnvironment("ZELTEST_CLOSE_ERROR", 0));
    const bool fail = error != 0 && regularFileOpenForWriting(handle);
    const int result = closeHandle(handle);
    if (fail && result == 0) {
        errno = error;
        return -1;
    }
    return result;
}

}  // extern "C"
