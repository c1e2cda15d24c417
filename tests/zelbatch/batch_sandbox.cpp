// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch_sandbox.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace zelbatchtest {
namespace {

constexpr std::string_view recordFile = "record.txt";
// Tells the stand-ins, through zelbatch, where to record.
constexpr std::string_view recordVariable = "ZELBATCH_TEST_RECORD";

void redirect(const char* file, int flags, int stream) {
    const int opened = ::open(file, flags, 0600);
    ::dup2(opened, stream);
    ::close(opened);
}

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

const fs::path& builtZelbatch() {
    static const fs::path built = ZELBATCH_PATH;
    return built;
}

BatchSandbox::BatchSandbox() {
    fs::create_directories(root() / pathFolder);
    for (char** variable = environ; *variable; ++variable) {
        if (std::strncmp(*variable, "PATH=", 5) != 0) {
            m_environment.emplace_back(*variable);
        }
    }
    m_environment.push_back(std::string(recordVariable) + "=" + (root() / recordFile).string());
    // Only the system's folders after ours, so no program of the user's
    // stands in for a missing one.
    m_environment.push_back("PATH=" + (root() / pathFolder).string() + ":/usr/bin:/bin");
}

void BatchSandbox::writeStandIn(const fs::path& relative, std::string_view tag, int status,
                                std::string_view shellLine) {
    const std::string script =
        "#!/bin/sh\n{\n"
        "printf 'program: %s\\n' '" +
        std::string(tag) +
        "'\n"
        "printf 'directory: %s\\n' \"$(pwd -P)\"\n"
        "for argument in \"$@\"; do printf 'argument: %s\\n' \"$argument\"; done\n" +
        std::string(shellLine) + "\n} >> \"$" + std::string(recordVariable) + "\"\nexit " +
        std::to_string(status) + "\n";
    fs::permissions(write(relative, script), fs::perms::owner_all);
}

fs::path BatchSandbox::copyZelbatch(const fs::path& relative) const {
    fs::path copy = root() / relative;
    fs::create_directories(copy.parent_path());
    fs::copy_file(builtZelbatch(), copy);
    fs::permissions(copy, fs::perms::owner_all);
    return copy;
}

std::string BatchSandbox::record() const {
    return exists(recordFile) ? read(recordFile) : std::string();
}

Outcome BatchSandbox::run(const BatchRun& batchRun) {
    const fs::path output = root() / ".stdout";
    const fs::path error = root() / ".stderr";
    const fs::path input = batchRun.input ? write(".stdin", *batchRun.input) : "/dev/null";
    const pid_t child = start(batchRun, [&] {
        redirect(input.c_str(), O_RDONLY, STDIN_FILENO);
        redirect(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
        redirect(error.c_str(), O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
    });
    Outcome outcome;
    outcome.exitStatus = waitForExit(child);
    outcome.standardOutput = zeltest::readBytes(output);
    outcome.standardError = zeltest::readBytes(error);
    return outcome;
}

pid_t BatchSandbox::start(const BatchRun& batchRun, const std::function<void()>& connect) {
    const fs::path batchFile = write(batchRun.folder / "run.bat", batchRun.batch);
    const fs::path folder = root() / batchRun.folder;
    const fs::path program = batchRun.zelbatch.value_or(builtZelbatch());
    std::vector<std::string> arguments{"zelbatch"};
    const auto given = batchRun.arguments.value_or(std::vector{batchFile.string()});
    arguments.insert(arguments.end(), given.begin(), given.end());
    const auto argumentPointers = pointersTo(arguments);
    const auto environmentPointers = pointersTo(m_environment);

    const pid_t child = ::fork();
    if (child == 0) {
        connect();
        if (::chdir(folder.c_str()) == 0) {
            ::execve(program.c_str(), argumentPointers.data(), environmentPointers.data());
        }
        ::_exit(125);
    }
    if (child < 0) {
        throw std::runtime_error("cannot start " + program.string());
    }
    return child;
}

std::string recorded(std::string_view tag, const fs::path& directory,
                     const std::vector<std::string>& arguments) {
    std::string text =
        "program: " + std::string(tag) + "\ndirectory: " + fs::canonical(directory).string() + "\n";
    for (const auto& argument : arguments) {
        text += "argument: " + argument + "\n";
    }
    return text;
}

int waitForExit(pid_t child, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

}  // namespace zelbatchtest
