// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The system's files as the console programs use them: a source read through
// one handle whatever it is, and a new file created only where no file is,
// written, closed and renamed over another. Failures come back as the
// system's own error codes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace zel::platform {

#ifdef _WIN32
using NativeHandle = void*;
#else
using NativeHandle = int;
#endif

// A file open for reading. A folder cannot be opened: "is a directory".
class InputFile {
public:
    InputFile(const std::filesystem::path& file, std::error_code& error);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // The size of a regular file; nothing for a FIFO, a device or any other
    // file whose size is not known before it is read.
    std::optional<std::uint64_t> regularFileSize() const;
    // Of a regular file, up to `size` bytes from `offset` on, fewer only where
    // the file ends; several threads may read at once. Returns how many.
    std::size_t readAt(std::uint64_t offset, char* out, std::size_t size,
                       std::error_code& error) const;
    // The next bytes, up to `size`; 0 at the end.
    std::size_t read(char* out, std::size_t size, std::error_code& error);

private:
    NativeHandle m_handle;
    bool m_open = false;
};

// A file created anew, only where no file of its name is: otherwise the
// error is std::errc::file_exists.
class OutputFile {
public:
    OutputFile(const std::filesystem::path& file, std::error_code& error);
    // Closes the file if close() was not called, ignoring how that went.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view bytes, std::error_code& error);
    // The error is the system's reason why closing failed.
    void close(std::error_code& error);

private:
    NativeHandle m_handle;
    bool m_open = false;
};

// Renames `from` to `to`, replacing a file there in one step: at no time is
// there no file at `to`.
void replaceFile(const std::filesystem::path& from, const std::filesystem::path& to,
                 std::error_code& error);
void removeFile(const std::filesystem::path& file) noexcept;

// The memory this process can use: the machine's physical memory, or less
// where a limit on the process's address space or data says so.
std::uint64_t usableMemory();

// Makes a write beyond the process's limit on file sizes fail like any other
// write, rather than end the program.
void keepFileSizeLimitFromEndingTheProgram();

}  // namespace zel::platform
