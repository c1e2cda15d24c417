// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace zeltest {

// All that `maker` writes (a NumberedLinesMaker or an EntryLinesMaker), in
// buffers of `capacity` bytes.
template <class Maker>
std::string textInBuffers(Maker maker, std::size_t capacity) {
    std::string buffer(capacity, '\0');
    std::string text;
    while (const std::size_t size = maker.fill(buffer.data(), buffer.size())) {
        EXPECT_LE(size, capacity);
        text.append(buffer, 0, size);
    }
    return text;
}

}  // namespace zeltest
