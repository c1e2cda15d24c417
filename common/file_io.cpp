// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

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
    std::filesystem::path temporary = file;
    temporary += ".partial";
    std::error_code ignored;
    errno = 0;
    FileHandle out = openFile(temporary, true);
    if (!out) {
        fail("write", file, errno);
    }
    bool written = std::fwrite(content.data(), 1, content.size(), out.get()) == content.size();
    written = std::fflush(out.get()) == 0 && written;
    const int error = errno ? errno : EIO;
    written = std::fclose(out.release()) == 0 && written;
    if (!written) {
        std::filesystem::remove(temporary, ignored);
        fail("write", file, error);
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary, ignored);
        fail("write", file, ec.message());
    }
}

}  // namespace zel
