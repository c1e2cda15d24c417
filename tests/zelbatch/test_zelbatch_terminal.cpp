// SPDX-License-Identifier: GPL-3.0-or-later
// The pause on a terminal: zelbatch runs with a pseudo-terminal that the test
// drives as its standard streams, so no window opens and no person types.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "batch_sandbox.h"

namespace {

using namespace std::chrono_literals;
using zelbatchtest::BatchSandbox;
using Clock = std::chrono::steady_clock;

constexpr auto patience = 10s;

class PseudoTerminal {
public:
    PseudoTerminal() {
        m_main = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_main < 0 || ::grantpt(m_main) != 0 || ::unlockpt(m_main) != 0) {
            throw std::runtime_error("no pseudo-terminal");
        }
        m_name = ::ptsname(m_main);
        // Held open here too, so its modes can be read after zelbatch ends.
        m_terminal = ::open(m_name.c_str(), O_RDWR | O_NOCTTY);
    }
    ~PseudoTerminal() {
        ::close(m_terminal);
        ::close(m_main);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // In the started child: a session of its own whose controlling terminal
    // and standard streams are this terminal.
    void connectChild() const {
        ::setsid();
        const int terminal = ::open(m_name.c_str(), O_RDWR);
        for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
            ::dup2(terminal, stream);
        }
        ::close(terminal);
    }

    termios modes() const {
        termios current{};
        ::tcgetattr(m_terminal, &current);
        return current;
    }

    void type(std::string_view keys) const {
        EXPECT_EQ(::write(m_main, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Input still waiting on the terminal, taken without waiting for more.
    std::string pendingInput() const {
        const termios before = modes();
        termios noWaiting = before;
        noWaiting.c_lflag &= ~static_cast<tcflag_t>(ICANON);
        noWaiting.c_cc[VMIN] = 0;
        noWaiting.c_cc[VTIME] = 0;
        ::tcsetattr(m_terminal, TCSANOW, &noWaiting);
        char buffer[64];
        const ssize_t got = ::read(m_terminal, buffer, sizeof buffer);
        ::tcsetattr(m_terminal, TCSANOW, &before);
        return std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
    }

    // What the terminal showed until `text` appeared (or patience ran out).
    std::string readUntil(std::string_view text) {
        const auto deadline = Clock::now() + patience;
        while (m_shown.find(text) == std::string::npos && Clock::now() < deadline) {
            pollfd ready{m_main, POLLIN, 0};
            if (::poll(&ready, 1, 50) > 0) {
                char buffer[256];
                const ssize_t got = ::read(m_main, buffer, sizeof buffer);
                if (got <= 0) {
                    break;
                }
                m_shown.append(buffer, static_cast<std::size_t>(got));
            }
        }
        return m_shown;
    }

private:
    int m_main = -1;
    int m_terminal = -1;
    std::string m_name;
    std::string m_shown;
};

// zelbatch started on the terminal with a pause; ended by force should a
// test leave it waiting.
class PausingZelbatch {
public:
    PausingZelbatch(BatchSandbox& sandbox, const PseudoTerminal& terminal)
        : m_child(sandbox.start({.batch = "pause\r\n"}, [&terminal] { terminal.connectChild(); })) {
    }
    ~PausingZelbatch() {
        if (m_child > 0) {
            ::kill(m_child, SIGKILL);
            zelbatchtest::waitForExit(m_child);
        }
    }
    PausingZelbatch(const PausingZelbatch&) = delete;
    PausingZelbatch& operator=(const PausingZelbatch&) = delete;

    void send(int signalNumber) const { ::kill(m_child, signalNumber); }
    bool running() const { return ::waitpid(m_child, nullptr, WNOHANG) == 0; }
    int exitStatus() { return zelbatchtest::waitForExit(std::exchange(m_child, -1), patience); }

private:
    pid_t m_child;
};

bool isRaw(const termios& modes) {
    return (modes.c_lflag & (ICANON | ECHO)) == 0;
}

// Waits until zelbatch has put the terminal in raw mode for its pause.
bool waitForRawMode(const PseudoTerminal& terminal) {
    const auto deadline = Clock::now() + patience;
    while (!isRaw(terminal.modes()) && Clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    return isRaw(terminal.modes());
}

struct PauseEnd {
    std::string name;
    std::optional<std::string> keys;  // typed at the pause; otherwise a signal is sent
    int exitStatus;
};

void PrintTo(const PauseEnd& pauseEnd, std::ostream* out) {
    *out << pauseEnd.name;
}

class PauseOnATerminal : public ::testing::TestWithParam<PauseEnd> {};

TEST_P(PauseOnATerminal, WaitsInRawModeAndRestoresTheTerminalHoweverItEnds) {
    BatchSandbox sandbox;
    PseudoTerminal terminal;
    const termios before = terminal.modes();
    ASSERT_FALSE(isRaw(before));

    PausingZelbatch zelbatch(sandbox, terminal);
    EXPECT_NE(terminal.readUntil("Press any key to continue . . .").find("continue . . ."),
              std::string::npos);
    EXPECT_TRUE(waitForRawMode(terminal));
    if (GetParam().keys) {
        terminal.type(*GetParam().keys);
    } else {
        zelbatch.send(SIGTERM);
    }

    EXPECT_EQ(zelbatch.exitStatus(), GetParam().exitStatus);
    const termios after = terminal.modes();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
    EXPECT_EQ(after.c_cc[VTIME], before.c_cc[VTIME]);
    EXPECT_EQ(terminal.pendingInput(), "") << "the rest of the key is left for the next reader";
}

INSTANTIATE_TEST_SUITE_P(Table, PauseOnATerminal,
                         ::testing::Values(PauseEnd{"AnyKey", "k", 0},
                                           PauseEnd{"KeyOfSeveralBytes", "\x1b[A", 0},
                                           PauseEnd{"CtrlC", "\x03", 128 + SIGINT},
                                           PauseEnd{"Terminated", std::nullopt, 128 + SIGTERM}),
                         [](const auto& test) { return test.param.name; });

TEST(PauseOnATerminal, KeyIsNotEchoedAndKeysTypedBeforeThePauseDoNotAnswerIt) {
    BatchSandbox sandbox;
    PseudoTerminal terminal;
    terminal.type("early");
    PausingZelbatch zelbatch(sandbox, terminal);
    terminal.readUntil("continue . . .");
    ASSERT_TRUE(waitForRawMode(terminal));
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(zelbatch.running()) << "the pause took a key typed before it";

    terminal.type("k");
    EXPECT_EQ(zelbatch.exitStatus(), 0);
    const std::string shown = terminal.readUntil("continue . . .\r\n");
    EXPECT_TRUE(shown.ends_with("Press any key to continue . . .\r\n")) << shown;
}

}  // namespace
