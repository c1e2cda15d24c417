// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_io.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <utility>

#include "side_by_side.h"

namespace zel {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

FileHandle openFile(const std::filesystem::path& file, bool forWriting) {
#ifdef _WIN32
    return FileHandle(_wfopen(file.c_str(), forWriting ? L"wb" : L"rb"));
#else
    return FileHandle(std::fopen(file.c_str(), forWriting ? "wb" : "rb"));
#endif
}

[[noreturn]] void fail(std::string_view verb, const std::filesystem::path& file,
                       const std::string& reason) {
    throw FileError("cannot " + std::string(verb) + " '" + displayName(file) + "': " + reason);
}

[[noreturn]] void fail(std::string_view verb, const std::filesystem::path& file, int error) {
    fail(verb, file, std::generic_category().message(error));
}

// Below this size a file is read in one part.
constexpr std::size_t sizeWorthReadingInParts = std::size_t{16} << 20;

bool seekTo(std::FILE* in, std::uint64_t offset) {
#ifdef _WIN32
    return _fseeki64(in, static_cast<long long>(offset), SEEK_SET) == 0;
#else
    return fseeko(in, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

FileHandle openForReading(const std::filesystem::path& file, std::uint64_t offset) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        fail("read", file, EISDIR);
    }
    errno = 0;
    FileHandle in = openFile(file, false);
    if (!in) {
        fail("read", file, errno ? errno : EIO);
    }
    if (offset != 0 && !seekTo(in.get(), offset)) {
        fail("read", file, errno ? errno : EIO);
    }
    return in;
}

// Reads `size` bytes into `out`, fewer only where the file ends; returns how many.
std::size_t readInto(std::FILE* in, const std::filesystem::path& file, char* out,
                     std::size_t size) {
    errno = 0;
    const std::size_t got = std::fread(out, 1, size, in);
    if (std::ferror(in)) {
        fail("read", file, errno ? errno : EIO);
    }
    return got;
}

void readPiecesFrom(const std::filesystem::path& file, std::uint64_t offset,
                    const std::function<void(std::string_view)>& onPiece) {
    const FileHandle in = openForReading(file, offset);
    // Small enough to stay in the processor's cache while it is worked on.
    ByteBuffer buffer(std::size_t{256} << 10);
    for (;;) {
        const std::size_t got = readInto(in.get(), file, buffer.data(), buffer.size());
        if (got > 0) {
            onPiece(std::string_view(buffer.data(), got));
        }
        if (got < buffer.size()) {
            return;
        }
    }
}

}  // namespace

std::string displayName(const std::filesystem::path& file) {
    const auto text = file.u8string();
    return std::string(text.begin(), text.end());
}

void readFileInPieces(const std::filesystem::path& file,
                      const std::function<void(std::string_view)>& onPiece) {
    readPiecesFrom(file, 0, onPiece);
}

ByteBuffer readWholeFile(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uintmax_t expected = std::filesystem::file_size(file, ec);
    ByteBuffer bytes(ec ? 0 : static_cast<std::size_t>(expected));
    // A large file is read in parts side by side: copying from the system's
    // cache and the page faults of a fresh buffer are a good part of the
    // time a program spends on it.
    const unsigned partCount = bytes.size() < sizeWorthReadingInParts ? 1 : 2;
    std::array<std::size_t, 2> partSize{};
    std::array<std::size_t, 2> got{};
    partSize[0] = bytes.size() / partCount;
    partSize[1] = bytes.size() - partSize[0];
    runSideBySide(
        [&](unsigned part) {
            const std::size_t begin = part == 0 ? 0 : partSize[0];
            const FileHandle in = openForReading(file, begin);
            got[part] = readInto(in.get(), file, bytes.data() + begin, partSize[part]);
        },
        partCount);
    if (got[0] < partSize[0]) {
        bytes.shrink(got[0]);  // the file became shorter while it was read
        return bytes;
    }
    bytes.shrink(partSize[0] + got[1]);
    if (got[1] < partSize[1]) {
        return bytes;
    }
    // Whatever the size did not tell: a file that grew, or one whose size the
    // system does not know.
    std::string rest;
    readPiecesFrom(file, bytes.size(), [&](std::string_view piece) { rest.append(piece); });
    if (rest.empty()) {
        return bytes;
    }
    ByteBuffer whole(bytes.size() + rest.size());
    std::memcpy(whole.data(), bytes.data(), bytes.size());
    std::memcpy(whole.data() + bytes.size(), rest.data(), rest.size());
    return whole;
}

void writeFileAtomically(const std::filesystem::path& file, std::string_view content) {
    AtomicFileWriter writer(file);
    writer.write(content);
    writer.commit();
}

AtomicFileWriter::AtomicFileWriter(std::filesystem::path file)
    : m_file(std::move(file)), m_temporary(m_file) {
    m_temporary += ".partial";
    errno = 0;
    m_out = openFile(m_temporary, true).release();
    if (!m_out) {
        fail("write", m_file, errno ? errno : EIO);
    }
}

AtomicFileWriter::~AtomicFileWriter() {
    discard();
}

void AtomicFileWriter::write(std::string_view bytes) {
    if (!m_out) {
        failWith(std::generic_category().message(EBADF));
    }
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_out) != bytes.size()) {
        failWith(std::generic_category().message(errno ? errno : EIO));
    }
}

void AtomicFileWriter::commit() {
    if (!m_out) {
        failWith(std::generic_category().message(EBADF));
    }
    errno = 0;
    bool written = std::fflush(m_out) == 0;
    const int error = errno ? errno : EIO;
    written = std::fclose(std::exchange(m_out, nullptr)) == 0 && written;
    if (!written) {
        failWith(std::generic_category().message(error));
    }
    std::error_code ec;
    std::filesystem::rename(m_temporary, m_file, ec);
    if (ec) {
        failWith(ec.message());
    }
    m_temporary.clear();
}

void AtomicFileWriter::failWith(const std::string& reason) {
    discard();
    fail("write", m_file, reason);
}

void AtomicFileWriter::discard() {
    if (m_out) {
        std::fclose(std::exchange(m_out, nullptr));
    }
    if (!m_temporary.empty()) {
        std::error_code ignored;
        std::filesystem::remove(m_temporary, ignored);
        m_temporary.clear();
    }
}

}  // namespace zel
