// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zel {

// A file that could not be read or written; what() names the file and the
// system's reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole file as bytes.
std::string readWholeFile(const std::filesystem::path& file);

// Reads the file from start to end, handing each piece to `onPiece` as it
// arrives, so a large file need not be held in memory.
void readFileInPieces(const std::filesystem::path& file,
                      const std::function<void(std::string_view)>& onPiece);

// Replaces `file` with exactly `content`: written to a temporary file beside it
// and renamed over it, so a failed write leaves any earlier file as it was.
void writeFileAtomically(const std::filesystem::path& file, std::string_view content);

// The path as the user wrote it, for messages.
std::string displayName(const std::filesystem::path& file);

}  // namespace zel
