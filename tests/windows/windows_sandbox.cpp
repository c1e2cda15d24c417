// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows_sandbox.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "golden_cases.h"
#include "windows_api.h"

namespace wintest {
namespace {

constexpr DWORD longestRunMilliseconds = 60000;
constexpr std::string_view recordFile = "record.txt";

[[noreturn]] void failWithSystemError(const std::string& what) {
    throw std::runtime_error(what + ": system error " + std::to_string(GetLastError()));
}

// The word as CommandLineToArgvW reads it back: quoted when it holds a blank
// or a quote, backslashes doubled only before a quote.
std::wstring quotedWord(const std::wstring& word) {
    if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return word;
    }
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

std::wstring commandLine(const fs::path& program, const std::vector<std::string>& arguments) {
    std::wstring line = quotedWord(program.wstring());
    for (const auto& argument : arguments) {
        line += L" " + quotedWord(pathFromUtf8(argument).wstring());
    }
    return line;
}

// A handle that the started program inherits.
class InheritedHandle {
public:
    InheritedHandle(const fs::path& file, DWORD access, DWORD creation) {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        m_handle = CreateFileW(file.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                               creation, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (m_handle == INVALID_HANDLE_VALUE) {
            failWithSystemError("cannot open " + utf8Of(file));
        }
    }
    ~InheritedHandle() { CloseHandle(m_handle); }
    InheritedHandle(const InheritedHandle&) = delete;
    InheritedHandle& operator=(const InheritedHandle&) = delete;
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

class Handle {
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() {
        if (m_handle) {
            CloseHandle(m_handle);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

// A job that holds the program and every process it starts, and ends them
// all when it is closed.
HANDLE newJob() {
    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (!job) {
        failWithSystemError("cannot create a job");
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    return job;
}

DWORD activeProcesses(HANDLE job) {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
    if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting,
                                   sizeof accounting, nullptr)) {
        failWithSystemError("cannot ask a job");
    }
    return accounting.ActiveProcesses;
}

// Waits until the job is empty; false when the time ran out first.
bool waitForEveryProcess(HANDLE job, ULONGLONG deadline) {
    while (activeProcesses(job) > 0) {
        if (GetTickCount64() > deadline) {
            return false;
        }
        Sleep(10);
    }
    return true;
}

// Wine, when the machine is busy, now and then fails to start a process
// with an internal error that a second try does not meet.
bool startProcess(const fs::path& program, std::wstring& line, const fs::path& workingDirectory,
                  STARTUPINFOW& startup, PROCESS_INFORMATION& process) {
    constexpr int attempts = 3;
    for (int attempt = 1;; ++attempt) {
        if (CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                           CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, workingDirectory.c_str(),
                           &startup, &process)) {
            return true;
        }
        if (GetLastError() != ERROR_INTERNAL_ERROR || attempt == attempts) {
            return false;
        }
        Sleep(100);
    }
}

}  // namespace

fs::path pathFromUtf8(std::string_view utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Of(const fs::path& path) {
    const auto bytes = path.u8string();
    return std::string(bytes.begin(), bytes.end());
}

RunResult runProgram(const fs::path& program, const std::vector<std::string>& arguments,
                     const fs::path& workingDirectory, const fs::path& recordFile,
                     const fs::path& outputFolder) {
    static std::atomic<int> runs = 0;
    const std::string number = std::to_string(++runs);
    const fs::path outputFile = outputFolder / ("stdout-" + number);
    const fs::path errorFile = outputFolder / ("stderr-" + number);
    RunResult result;
    {
        const InheritedHandle input(L"NUL", GENERIC_READ, OPEN_EXISTING);
        const InheritedHandle output(outputFile, GENERIC_WRITE, CREATE_ALWAYS);
        const InheritedHandle error(errorFile, GENERIC_WRITE, CREATE_ALWAYS);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input.get();
        startup.hStdOutput = output.get();
        startup.hStdError = error.get();
        SetEnvironmentVariableW(L"ZELTEST_RECORD", recordFile.c_str());

        std::wstring line = commandLine(program, arguments);
        PROCESS_INFORMATION process{};
        const Handle job(newJob());
        if (!startProcess(program, line, workingDirectory, startup, process)) {
            failWithSystemError("cannot start " + utf8Of(program));
        }
        const Handle processHandle(process.hProcess);
        const Handle thread(process.hThread);
        if (!AssignProcessToJobObject(job.get(), process.hProcess)) {
            TerminateProcess(process.hProcess, 1);
            failWithSystemError("cannot watch " + utf8Of(program));
        }
        ResumeThread(process.hThread);

        const ULONGLONG deadline = GetTickCount64() + longestRunMilliseconds;
        result.timedOut = WaitForSingleObject(process.hProcess, longestRunMilliseconds) != 0 ||
                          !waitForEveryProcess(job.get(), deadline);
        GetExitCodeProcess(process.hProcess, &result.exitCode);
    }
    result.standardOutput = zeltest::readBytes(outputFile);
    result.standardError = zeltest::readBytes(errorFile);
    return result;
}

std::vector<RecordedRun> readRecords(const fs::path& recordFile) {
    std::vector<RecordedRun> runs;
    std::ifstream in(recordFile, std::ios::binary);
    RecordedRun run;
    for (std::string line; std::getline(in, line);) {
        const std::string_view value = line.size() > 4 ? std::string_view(line).substr(4) : "";
        if (line.starts_with("exe ")) {
            run.exe = value;
        } else if (line.starts_with("cwd ")) {
            run.cwd = value;
        } else if (line.starts_with("arg ")) {
            run.arguments.emplace_back(value);
        } else if (line == "end") {
            runs.push_back(std::exchange(run, RecordedRun{}));
        }
    }
    return runs;
}

fs::path commandInterpreter() {
    std::wstring folder(MAX_PATH, L'\0');
    folder.resize(GetSystemDirectoryW(folder.data(), MAX_PATH));
    return fs::path(folder) / L"cmd.exe";
}

Sandbox::Sandbox() {
    static std::atomic<int> sandboxes = 0;
    // Unique also against a folder left by a run that ended before it removed
    // its own, whose process number may come again.
    m_base = fs::temp_directory_path() /
             ("zeltest-" + std::to_string(GetCurrentProcessId()) + "-" +
              std::to_string(GetTickCount64()) + "-" + std::to_string(++sandboxes));
    m_root = m_base / "files here";
    fs::create_directories(m_root);
}

Sandbox::~Sandbox() {
    std::error_code ignored;
    fs::remove_all(m_base, ignored);
}

fs::path Sandbox::write(const fs::path& file, std::string_view bytes) const {
    const fs::path target = m_root / file;
    fs::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return target;
}

std::string Sandbox::read(const fs::path& file) const {
    return zeltest::readBytes(m_root / file);
}

bool Sandbox::exists(const fs::path& file) const {
    return fs::exists(m_root / file);
}

std::vector<std::string> Sandbox::fileNames(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_root / folder)) {
        names.push_back(utf8Of(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

RunResult Sandbox::run(const fs::path& program, const std::vector<std::string>& arguments,
                       const fs::path& workingDirectory) const {
    return runProgram(program, arguments, m_root / workingDirectory, m_base / recordFile, m_base);
}

std::vector<RecordedRun> Sandbox::recordedRuns() const {
    return readRecords(m_base / recordFile);
}

std::vector<std::string> Sandbox::openedFiles() const {
    std::vector<std::string> files;
    for (const RecordedRun& run : recordedRuns()) {
        files.insert(files.end(), run.arguments.begin(), run.arguments.end());
    }
    return files;
}

}  // namespace wintest
