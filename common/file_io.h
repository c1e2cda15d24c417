// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "byte_buffer.h"

namespace zel {

namespace platform {
class OutputFile;
}

// A file that could not be read or written; what() names the file and the
// system's reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// No bound but the largest size a file can have.
inline constexpr std::uint64_t anySize = std::numeric_limits<std::uint64_t>::max();

// The largest source that fits in the memory this process can use, for a
// program that needs `memoryPerSourceByte` bytes of it for each byte it reads.
std::uint64_t largestSourceInMemory(unsigned memoryPerSourceByte);

// The whole file as bytes, read through one handle whatever the file is: a
// FIFO, a device or any file whose size is not known is read to its end. A
// file of more than `largestSize` bytes is a FileError, found before more
// than a piece beyond it is read, so a source without end ends too.
ByteBuffer readWholeFile(const std::filesystem::path& file, std::uint64_t largestSize = anySize);

// Reads the file from start to end, handing each piece to `onPiece` as it
// arrives, so a large file need not be held in memory; a file of more than
// `largestSize` bytes is a FileError, as for readWholeFile.
void readFileInPieces(const std::filesystem::path& file, std::uint64_t largestSize,
                      const std::function<void(std::string_view)>& onPiece);

// Replaces `file` with exactly `content`: written to a temporary file beside it
// and renamed over it, so a failed write leaves any earlier file as it was.
void writeFileAtomically(const std::filesystem::path& file, std::string_view content);

// The same for content written piece by piece: the pieces go to a temporary
// file of this writer's own beside the file, which commit() closes and
// renames over the file. Until then, and whenever a step fails, any earlier
// file stays as it was, and nothing is removed but the temporary file, which
// the destructor removes unless commit() succeeded. Failures throw FileError.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::filesystem::path file);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void write(std::string_view bytes);
    void commit();

private:
    [[noreturn]] void failWith(const std::error_code& error);
    void discard() noexcept;

    std::filesystem::path m_file;
    std::filesystem::path m_temporary;
    std::unique_ptr<platform::OutputFile> m_out;
};

// The path as the user wrote it, for messages.
std::string displayName(const std::filesystem::path& file);

}  // namespace zel
