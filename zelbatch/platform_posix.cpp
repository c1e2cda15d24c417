// SPDX-License-Identifier: GPL-3.0-or-later
// Every system call of zelbatch, for Linux and macOS.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform.h"

extern char** environ;

namespace zelbatch::platform {
namespace fs = std::filesystem;
namespace {

// While a program runs, an interrupt typed at the terminal is meant for it:
// zelbatch ignores it and goes on with the next line.
class InterruptsIgnored {
public:
    InterruptsIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGINT, &ignore, &m_interrupt);
        ::sigaction(SIGQUIT, &ignore, &m_quit);
    }
    ~InterruptsIgnored() {
        ::sigaction(SIGINT, &m_interrupt, nullptr);
        ::sigaction(SIGQUIT, &m_quit, nullptr);
    }
    InterruptsIgnored(const InterruptsIgnored&) = delete;
    InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;

private:
    struct sigaction m_interrupt {};
    struct sigaction m_quit {};
};

// The started program gets the interrupts' usual effect back.
class SpawnAttributes {
public:
    SpawnAttributes() {
        posix_spawnattr_init(&m_attributes);
        sigset_t restored;
        sigemptyset(&restored);
        sigaddset(&restored, SIGINT);
        sigaddset(&restored, SIGQUIT);
        posix_spawnattr_setsigdefault(&m_attributes, &restored);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&m_attributes); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    const posix_spawnattr_t* get() const { return &m_attributes; }

private:
    posix_spawnattr_t m_attributes{};
};

int waitForExit(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return EXIT_FAILURE;
        }
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// The terminal as it was before the pause, for the signal handlers.
termios terminalBefore{};
constexpr std::array<int, 4> endingSignals = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

void restoreTerminalAndEnd(int signalNumber) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &terminalBefore);
    ::signal(signalNumber, SIG_DFL);
    // Delivered with its usual effect as soon as this handler returns.
    ::raise(signalNumber);
}

// Input is dropped also where the terminal has not yet passed it on to be
// read, which a change of modes alone would leave.
void setModesDroppingInput(const termios& modes) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    ::tcflush(STDIN_FILENO, TCIFLUSH);
}

// Raw mode for one key: no echo, no waiting for Enter; Ctrl+C still
// interrupts. Typed-ahead input is dropped on the way in, before the terminal
// turns raw, so a key that comes once it is raw always counts; the rest of a
// key of several bytes is dropped on the way out.
class RawTerminal {
public:
    explicit RawTerminal(const termios& before) {
        terminalBefore = before;
        struct sigaction restore {};
        restore.sa_handler = restoreTerminalAndEnd;
        sigemptyset(&restore.sa_mask);
        for (std::size_t i = 0; i < endingSignals.size(); ++i) {
            ::sigaction(endingSignals[i], &restore, &m_handlersBefore[i]);
        }
        termios raw = before;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        ::tcflush(STDIN_FILENO, TCIFLUSH);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    ~RawTerminal() {
        setModesDroppingInput(terminalBefore);
        for (std::size_t i = 0; i < endingSignals.size(); ++i) {
            ::sigaction(endingSignals[i], &m_handlersBefore[i], nullptr);
        }
    }
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;

private:
    std::array<struct sigaction, endingSignals.size()> m_handlersBefore{};
};

void readOneByte() {
    char byte = 0;
    while (::read(STDIN_FILENO, &byte, 1) < 0 && errno == EINTR) {
    }
}

}  // namespace

FileKind probeProgramFile(const fs::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return FileKind::Missing;
    }
    return ::access(file.c_str(), X_OK) == 0 ? FileKind::Runnable : FileKind::NotRunnable;
}

ProgramRun runAndWait(const fs::path& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> owned = arguments;
    std::vector<char*> argumentPointers;
    argumentPointers.reserve(owned.size() + 1);
    for (auto& argument : owned) {
        argumentPointers.push_back(argument.data());
    }
    argumentPointers.push_back(nullptr);

    const SpawnAttributes attributes;
    const InterruptsIgnored interruptsIgnored;
    pid_t child = 0;
    const int error = ::posix_spawn(&child, program.c_str(), nullptr, attributes.get(),
                                    argumentPointers.data(), environ);
    if (error != 0) {
        return {false, 0, std::generic_category().message(error)};
    }
    return {true, waitForExit(child), {}};
}

void waitForOneKey() {
    termios before{};
    if (::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &before) == 0) {
        const RawTerminal raw(before);
        readOneByte();
    } else {
        readOneByte();
    }
}

std::optional<fs::path> ownFolder(const char* argumentZero) {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        return self.parent_path();
    }
    if (argumentZero && std::strchr(argumentZero, '/')) {
        const fs::path absolute = fs::absolute(argumentZero, error);
        if (!error) {
            return absolute.parent_path();
        }
    }
    return std::nullopt;
}

}  // namespace zelbatch::platform
