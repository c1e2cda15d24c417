// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform_files.h"

#include <algorithm>
#include <limits>

#ifdef _WIN32
#include "windows_api.h"
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

namespace zel::platform {

#ifdef _WIN32
namespace {

std::error_code lastError() {
    return std::error_code(static_cast<int>(GetLastError()), std::system_category());
}

// One call reads or writes at most this many bytes.
constexpr std::size_t largestTransfer = std::size_t{1} << 30;

DWORD transferSize(std::size_t size) {
    return static_cast<DWORD>(std::min(size, largestTransfer));
}

}  // namespace

InputFile::InputFile(const std::filesystem::path& file, std::error_code& error) {
    // Backup semantics open a folder too, so it can be told apart.
    m_handle = CreateFileW(
        file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (m_handle == INVALID_HANDLE_VALUE) {
        error = lastError();
        return;
    }
    m_open = true;
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileInformationByHandle(m_handle, &information) &&
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        error = std::make_error_code(std::errc::is_a_directory);
    }
}

InputFile::~InputFile() {
    if (m_open) {
        CloseHandle(m_handle);
    }
}

std::optional<std::uint64_t> InputFile::regularFileSize() const {
    LARGE_INTEGER size;
    if (GetFileType(m_handle) != FILE_TYPE_DISK || !GetFileSizeEx(m_handle, &size)) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::size_t InputFile::readAt(std::uint64_t offset, char* out, std::size_t size,
                              std::error_code& error) const {
    std::size_t got = 0;
    while (got < size) {
        OVERLAPPED at{};
        const std::uint64_t position = offset + got;
        at.Offset = static_cast<DWORD>(position);
        at.OffsetHigh = static_cast<DWORD>(position >> 32);
        DWORD now = 0;
        if (!ReadFile(m_handle, out + got, transferSize(size - got), &now, &at)) {
            if (GetLastError() != ERROR_HANDLE_EOF) {
                error = lastError();
            }
            return got;
        }
        if (now == 0) {
            return got;
        }
        got += now;
    }
    return got;
}

std::size_t InputFile::read(char* out, std::size_t size, std::error_code& error) {
    DWORD got = 0;
    if (!ReadFile(m_handle, out, transferSize(size), &got, nullptr)) {
        // A pipe whose writer has gone has ended.
        if (GetLastError() != ERROR_BROKEN_PIPE && GetLastError() != ERROR_HANDLE_EOF) {
            error = lastError();
        }
        return 0;
    }
    return got;
}

OutputFile::OutputFile(const std::filesystem::path& file, std::error_code& error) {
    m_handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_handle == INVALID_HANDLE_VALUE) {
        const DWORD reason = GetLastError();
        error = reason == ERROR_FILE_EXISTS || reason == ERROR_ALREADY_EXISTS
                    ? std::make_error_code(std::errc::file_exists)
                    : std::error_code(static_cast<int>(reason), std::system_category());
        return;
    }
    m_open = true;
}

OutputFile::~OutputFile() {
    if (m_open) {
        CloseHandle(m_handle);
    }
}

void OutputFile::write(std::string_view bytes, std::error_code& error) {
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!WriteFile(m_handle, bytes.data(), transferSize(bytes.size()), &written, nullptr)) {
            error = lastError();
            return;
        }
        bytes.remove_prefix(written);
    }
}

void OutputFile::close(std::error_code& error) {
    m_open = false;
    if (!CloseHandle(m_handle)) {
        error = lastError();
    }
}

void replaceFile(const std::filesystem::path& from, const std::filesystem::path& to,
                 std::error_code& error) {
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        error = lastError();
    }
}

void removeFile(const std::filesystem::path& file) noexcept {
    DeleteFileW(file.c_str());
}

std::uint64_t usableMemory() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return std::min<std::uint64_t>(status.ullTotalPhys, status.ullTotalVirtual);
}

void keepFileSizeLimitFromEndingTheProgram() {
    // Windows has no such limit.
}

#else
namespace {

std::error_code lastError() {
    return std::error_code(errno, std::generic_category());
}

}  // namespace

InputFile::InputFile(const std::filesystem::path& file, std::error_code& error) {
    do {
        m_handle = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    } while (m_handle < 0 && errno == EINTR);
    if (m_handle < 0) {
        error = lastError();
        return;
    }
    m_open = true;
    struct stat status {};
    if (::fstat(m_handle, &status) == 0 && S_ISDIR(status.st_mode)) {
        error = std::make_error_code(std::errc::is_a_directory);
    }
}

InputFile::~InputFile() {
    if (m_open) {
        ::close(m_handle);
    }
}

std::optional<std::uint64_t> InputFile::regularFileSize() const {
    struct stat status {};
    if (::fstat(m_handle, &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(status.st_size);
}

std::size_t InputFile::readAt(std::uint64_t offset, char* out, std::size_t size,
                              std::error_code& error) const {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t now =
            ::pread(m_handle, out + got, size - got, static_cast<off_t>(offset + got));
        if (now < 0 && errno == EINTR) {
            continue;
        }
        if (now < 0) {
            error = lastError();
        }
        if (now <= 0) {
            return got;
        }
        got += static_cast<std::size_t>(now);
    }
    return got;
}

std::size_t InputFile::read(char* out, std::size_t size, std::error_code& error) {
    for (;;) {
        const ssize_t got = ::read(m_handle, out, size);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            error = lastError();
            return 0;
        }
    }
}

OutputFile::OutputFile(const std::filesystem::path& file, std::error_code& error) {
    do {
        m_handle = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (m_handle < 0 && errno == EINTR);
    if (m_handle < 0) {
        error = lastError();
        return;
    }
    m_open = true;
}

OutputFile::~OutputFile() {
    if (m_open) {
        ::close(m_handle);
    }
}

void OutputFile::write(std::string_view bytes, std::error_code& error) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_handle, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            error = written < 0 ? lastError() : std::make_error_code(std::errc::io_error);
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void OutputFile::close(std::error_code& error) {
    m_open = false;
    // The handle is gone whatever close says, so it is never tried again.
    if (::close(m_handle) != 0) {
        error = lastError();
    }
}

void replaceFile(const std::filesystem::path& from, const std::filesystem::path& to,
                 std::error_code& error) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        error = lastError();
    }
}

void removeFile(const std::filesystem::path& file) noexcept {
    ::unlink(file.c_str());
}

std::uint64_t usableMemory() {
    std::uint64_t usable = std::numeric_limits<std::uint64_t>::max();
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) {
        usable = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    }
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit limit{};
        if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
            usable = std::min<std::uint64_t>(usable, limit.rlim_cur);
        }
    }
    return usable;
}

void keepFileSizeLimitFromEndingTheProgram() {
    std::signal(SIGXFSZ, SIG_IGN);
}
#endif

}  // namespace zel::platform
