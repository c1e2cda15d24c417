// SPDX-License-Identifier: GPL-3.0-or-later
// The one-pass checker must agree with the literal, multi-pass definition on
// any bytes, however the file is cut into pieces.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "bracket_check.h"
#include "reference_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte chooses the piece size: small pieces end anywhere
    // (inside a CR LF pair, between two semicolons, inside a run of
    // backslashes); one piece holds the whole text, as a small file is read.
    const std::size_t pieceSize = data[0] < 0x80 ? 1 + data[0] % 16 : size;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    zelbrackets::BracketChecker checker;
    for (std::size_t at = 0; at < text.size(); at += pieceSize) {
        checker.feed(text.substr(at, pieceSize));
    }
    if (checker.report() != zeltest::referenceBracketReport(text)) {
        std::abort();
    }
    return 0;
}
