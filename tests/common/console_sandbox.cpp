// SPDX-License-Identifier: GPL-3.0-or-later
#include "console_sandbox.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>

namespace zeltest {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view openerLog = ".opened-files";
constexpr std::string_view errorLogPrefix = ".stderr-";

// Single quotes keep every byte literal in the shell line that starts the program.
std::string shellQuoted(std::string_view text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::string slurp(std::FILE* stream) {
    std::string text;
    std::array<char, 65536> buffer{};
    for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), stream)) > 0;) {
        text.append(buffer.data(), got);
    }
    return text;
}

}  // namespace

ConsoleSandbox::ConsoleSandbox() {
    std::random_device seed;
    m_root = fs::temp_directory_path() /
             ("zeltest-" + std::to_string(seed()) + "-" + std::to_string(::getpid()));
    fs::create_directories(m_root / ".bin");
    const auto opener = m_root / ".bin" / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> "
                          << shellQuoted((m_root / openerLog).string()) << "\n";
    fs::permissions(opener, fs::perms::owner_all);
}

ConsoleSandbox::~ConsoleSandbox() {
    std::error_code ignored;
    fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_root, ignored);
}

fs::path ConsoleSandbox::write(const fs::path& relative, std::string_view bytes) {
    fs::path file = m_root / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

std::string ConsoleSandbox::read(const fs::path& relative) const {
    return readBytes(m_root / relative);
}

bool ConsoleSandbox::exists(const fs::path& relative) const {
    return fs::exists(m_root / relative);
}

struct ConsoleSandbox::Started {
    std::FILE* pipe = nullptr;
    fs::path errorFile;
};

ConsoleSandbox::Started ConsoleSandbox::start(const ProgramRun& programRun, int number) const {
    Started started;
    started.errorFile = m_root / (std::string(errorLogPrefix) + std::to_string(number));
    std::string command = "cd " + shellQuoted((m_root / programRun.workingDirectory).string()) +
                          " && DISPLAY=:zeltest PATH=" + shellQuoted((m_root / ".bin").string()) +
                          ":\"$PATH\"";
    for (const auto& word : programRun.launcher) {
        command += ' ';
        command += shellQuoted(word);
    }
    command += ' ';
    command += shellQuoted(programRun.program.string());
    for (const auto& argument : programRun.arguments) {
        command += ' ';
        command += shellQuoted(argument);
    }
    command += " 2>";
    command += shellQuoted(started.errorFile.string());
    started.pipe = ::popen(command.c_str(), "r");
    if (!started.pipe) {
        throw std::runtime_error("cannot start " + programRun.program.string());
    }
    return started;
}

RunResult ConsoleSandbox::finish(Started& started) const {
    RunResult result;
    result.standardOutput = slurp(started.pipe);
    const int status = ::pclose(started.pipe);
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.standardError = readBytes(started.errorFile);
    fs::remove(started.errorFile);
    return result;
}

RunResult ConsoleSandbox::run(const fs::path& program, const std::vector<std::string>& arguments,
                              const fs::path& workingDirectory) const {
    return run(ProgramRun{program, arguments, workingDirectory});
}

RunResult ConsoleSandbox::run(const ProgramRun& programRun) const {
    Started started = start(programRun, 0);
    return finish(started);
}

std::vector<RunResult> ConsoleSandbox::runAtOnce(const std::vector<ProgramRun>& programRuns) const {
    std::vector<Started> running;
    running.reserve(programRuns.size());
    for (const auto& programRun : programRuns) {
        running.push_back(start(programRun, static_cast<int>(running.size())));
    }
    std::vector<RunResult> results;
    results.reserve(running.size());
    for (Started& started : running) {
        results.push_back(finish(started));
    }
    return results;
}

std::vector<std::string> ConsoleSandbox::fileNames(const fs::path& relative) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_root / relative)) {
        const std::string name = entry.path().filename().string();
        const bool sandboxOwn =
            name == ".bin" || name == openerLog || name.starts_with(errorLogPrefix);
        if (!sandboxOwn) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> ConsoleSandbox::openedFiles() const {
    return openedFilesAfter(2000);
}

bool ConsoleSandbox::nothingOpened() const {
    return openedFilesAfter(150).empty();
}

std::vector<std::string> ConsoleSandbox::openedFilesAfter(int graceMilliseconds) const {
    std::vector<std::string> files;
    // The opener creates its log before it writes the line: wait for the line.
    const auto lineWritten = [&] {
        std::error_code ec;
        const auto size = fs::file_size(m_root / openerLog, ec);
        return !ec && size > 0 && readBytes(m_root / openerLog).back() == '\n';
    };
    for (int waited = 0; waited < graceMilliseconds && !lineWritten(); waited += 10) {
        ::usleep(10'000);
    }
    std::ifstream log(m_root / openerLog);
    for (std::string line; std::getline(log, line);) {
        files.push_back(line);
    }
    return files;
}

std::vector<std::string> refusingThreads(int allowed) {
    return {"env", "LD_PRELOAD=" ZELTEST_SYSTEM_FAULTS,
            "ZELTEST_THREADS_ALLOWED=" + std::to_string(allowed)};
}

std::vector<std::string> failingClose(int error) {
    return {"env", "LD_PRELOAD=" ZELTEST_SYSTEM_FAULTS,
            "ZELTEST_CLOSE_ERROR=" + std::to_string(error)};
}

}  // namespace zeltest
