// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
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

std::string readWholeFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        fail("read", file, EISDIR);
    }
    errno = 0;
    FileHandle in = openFile(file, false);
    if (!in) {
        fail("read", file, errno);
    }
    std::string bytes;
    const auto expected = std::filesystem::file_size(file, ec);
    // The size is only a hint: the loop below also copes with files that grow
    // or do not know their size.
    std::size_t chunk = ec ? std::size_t{1} << 16 : static_cast<std::size_t>(expected) + 1;
    std::size_t used = 0;
    for (;;) {
        bytes.resize(used + chunk);
        const std::size_t got = std::fread(bytes.data() + used, 1, chunk, in.get());
        used += got;
        if (got < chunk) {
            break;
        }
        chunk = std::max<std::size_t>(chunk, std::size_t{1} << 16);
    }
    if (std::ferror(in.get())) {
        fail("read", file, errno ? errno : EIO);
    }
    bytes.resize(used);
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
