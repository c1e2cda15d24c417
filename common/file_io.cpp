// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <utility>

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

}  // namespace

std::string displayName(const std::filesystem::path& file) {
    const auto text = file.u8string();
    return std::string(text.begin(), text.end());
}

void readFileInPieces(const std::filesystem::path& file,
                      const std::function<void(std::string_view)>& onPiece) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        fail("read", file, EISDIR);
    }
    errno = 0;
    FileHandle in = openFile(file, false);
    if (!in) {
        fail("read", file, errno);
    }
    // Small enough to stay in the processor's cache while it is worked on.
    std::string buffer(std::size_t{256} << 10, '\0');
    for (;;) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in.get());
        if (got > 0) {
            onPiece(std::string_view(buffer.data(), got));
        }
        if (got < buffer.size()) {
            break;
        }
    }
    if (std::ferror(in.get())) {
        fail("read", file, errno ? errno : EIO);
    }
}

std::string readWholeFile(const std::filesystem::path& file) {
    std::string bytes;
    std::error_code ec;
    if (const auto size = std::filesystem::file_size(file, ec); !ec) {
        bytes.reserve(static_cast<std::size_t>(size));
    }
    readFileInPieces(file, [&](std::string_view piece) { bytes.append(piece); });
    return bytes;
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
