// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_io.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include "platform_files.h"
#include "side_by_side.h"

namespace zel {
namespace {

[[noreturn]] void fail(std::string_view verb, const std::filesystem::path& file,
                       std::string_view reason) {
    throw FileError("cannot " + std::string(verb) + " '" + displayName(file) +
                    "': " + std::string(reason));
}

[[noreturn]] void fail(std::string_view verb, const std::filesystem::path& file,
                       const std::error_code& error) {
    fail(verb, file, error.message());
}

void failOnError(std::string_view verb, const std::filesystem::path& file,
                 const std::error_code& error) {
    if (error) {
        fail(verb, file, error);
    }
}

std::string sizeText(std::uint64_t bytes) {
    constexpr std::uint64_t megabyte = 1'000'000;
    return bytes < megabyte ? std::to_string(bytes) + " bytes"
                            : std::to_string(bytes / megabyte) + " MB";
}

// The most a program can take of a file: a read that goes beyond it fails.
class SizeBound {
public:
    SizeBound(std::uint64_t largest, const std::filesystem::path& file)
        : m_largest(largest), m_file(file) {}

    void check(std::uint64_t size) const {
        if (size > m_largest) {
            fail("read", m_file,
                 "more than the " + sizeText(m_largest) + " that fit in this program's memory");
        }
    }

private:
    std::uint64_t m_largest;
    const std::filesystem::path& m_file;
};

// Below this size a regular file is read in one part.
constexpr std::size_t sizeWorthReadingInParts = std::size_t{16} << 20;
// Small enough to stay in the processor's cache while it is worked on.
constexpr std::size_t pieceSize = std::size_t{256} << 10;

// Fills `piece` by calls of readSome(out, size), which returns 0 at the end;
// returns how many bytes it holds.
template <class ReadSome>
std::size_t fill(ByteBuffer& piece, ReadSome& readSome) {
    std::size_t got = 0;
    while (got < piece.size()) {
        const std::size_t now = readSome(piece.data() + got, piece.size() - got);
        if (now == 0) {
            break;
        }
        got += now;
    }
    return got;
}

// `head` followed by what readSome(out, size) gives until it gives 0.
template <class ReadSome>
ByteBuffer readOnAfter(ByteBuffer head, const SizeBound& bound, ReadSome readSome) {
    std::vector<ByteBuffer> pieces;
    std::size_t total = head.size();
    for (;;) {
        ByteBuffer piece(pieceSize);
        const std::size_t got = fill(piece, readSome);
        piece.shrink(got);
        total += got;
        bound.check(total);
        if (got > 0) {
            pieces.push_back(std::move(piece));
        }
        if (got < pieceSize) {
            break;
        }
    }
    if (pieces.empty()) {
        return head;
    }
    ByteBuffer whole(total);
    char* out = whole.data();
    if (head.size() != 0) {
        std::memcpy(out, head.data(), head.size());
        out += head.size();
    }
    for (const ByteBuffer& piece : pieces) {
        std::memcpy(out, piece.data(), piece.size());
        out += piece.size();
    }
    return whole;
}

ByteBuffer readRegularFile(const platform::InputFile& in, const std::filesystem::path& file,
                           std::uint64_t expected, const SizeBound& bound) {
    ByteBuffer bytes(static_cast<std::size_t>(expected));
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
            std::error_code error;
            got[part] = in.readAt(begin, bytes.data() + begin, partSize[part], error);
            failOnError("read", file, error);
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
    // Whatever the file gained since its size was taken.
    std::uint64_t offset = bytes.size();
    return readOnAfter(std::move(bytes), bound, [&](char* out, std::size_t size) {
        std::error_code error;
        const std::size_t now = in.readAt(offset, out, size, error);
        failOnError("read", file, error);
        offset += now;
        return now;
    });
}

// A name for a temporary file beside `file` that no other is likely to have.
std::filesystem::path temporaryBeside(const std::filesystem::path& file) {
    thread_local std::mt19937_64 random(
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::array<char, 17> tag{};
    std::snprintf(tag.data(), tag.size(), "%08x", static_cast<unsigned>(random() & 0xffffffffu));
    auto temporary = file;
    temporary += ".";
    temporary += tag.data();
    temporary += ".partial";
    return temporary;
}

}  // namespace

std::string displayName(const std::filesystem::path& file) {
    const auto text = file.u8string();
    return std::string(text.begin(), text.end());
}

std::uint64_t largestSourceInMemory(unsigned memoryPerSourceByte) {
    return platform::usableMemory() / std::max(memoryPerSourceByte, 1u);
}

void readFileInPieces(const std::filesystem::path& file, std::uint64_t largestSize,
                      const std::function<void(std::string_view)>& onPiece) {
    std::error_code error;
    platform::InputFile in(file, error);
    failOnError("read", file, error);
    const SizeBound bound(largestSize, file);
    if (const auto size = in.regularFileSize()) {
        bound.check(*size);
    }
    ByteBuffer buffer(pieceSize);
    std::uint64_t total = 0;
    while (const std::size_t got = in.read(buffer.data(), buffer.size(), error)) {
        total += got;
        bound.check(total);
        onPiece(std::string_view(buffer.data(), got));
    }
    failOnError("read", file, error);
}

ByteBuffer readWholeFile(const std::filesystem::path& file, std::uint64_t largestSize) {
    std::error_code error;
    platform::InputFile in(file, error);
    failOnError("read", file, error);
    const SizeBound bound(largestSize, file);
    if (const auto size = in.regularFileSize()) {
        bound.check(*size);
        return readRegularFile(in, file, *size, bound);
    }
    return readOnAfter(ByteBuffer(), bound, [&](char* out, std::size_t size) {
        const std::size_t now = in.read(out, size, error);
        failOnError("read", file, error);
        return now;
    });
}

void writeFileAtomically(const std::filesystem::path& file, std::string_view content) {
    AtomicFileWriter writer(file);
    writer.write(content);
    writer.commit();
}

AtomicFileWriter::AtomicFileWriter(std::filesystem::path file) : m_file(std::move(file)) {
    // Created only where no file is, so two writers never share one.
    constexpr int attempts = 100;
    std::error_code error;
    for (int attempt = 0; attempt < attempts && !m_out; ++attempt) {
        error.clear();
        auto temporary = temporaryBeside(m_file);
        auto out = std::make_unique<platform::OutputFile>(temporary, error);
        if (!error) {
            m_temporary = std::move(temporary);
            m_out = std::move(out);
        } else if (error != std::errc::file_exists) {
            break;
        }
    }
    if (!m_out) {
        fail("write", m_file, error);
    }
}

AtomicFileWriter::~AtomicFileWriter() {
    discard();
}

void AtomicFileWriter::write(std::string_view bytes) {
    if (!m_out) {
        failWith(std::make_error_code(std::errc::bad_file_descriptor));
    }
    std::error_code error;
    m_out->write(bytes, error);
    if (error) {
        failWith(error);
    }
}

void AtomicFileWriter::commit() {
    if (!m_out) {
        failWith(std::make_error_code(std::errc::bad_file_descriptor));
    }
    std::error_code error;
    std::exchange(m_out, nullptr)->close(error);
    if (!error) {
        platform::replaceFile(m_temporary, m_file, error);
    }
    if (error) {
        failWith(error);
    }
    m_temporary.clear();
}

void AtomicFileWriter::failWith(const std::error_code& error) {
    discard();
    fail("write", m_file, error);
}

void AtomicFileWriter::discard() noexcept {
    m_out.reset();
    if (!m_temporary.empty()) {
        platform::removeFile(m_temporary);
        m_temporary.clear();
    }
}

}  // namespace zel
