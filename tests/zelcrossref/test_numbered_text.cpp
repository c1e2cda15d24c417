// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "listing/numbered_text.h"
#include "text_in_buffers.h"
#include "text_lines.h"

namespace {

using zel::crossref::NumberedLinesMaker;

// The numbered copy at its plainest, line by line.
std::string numberedPlainly(std::string_view fileBytes) {
    std::string text;
    std::uint64_t number = 0;
    zel::forEachLine(fileBytes, zel::CtrlZRule::Ordinary, [&](std::string_view line) {
        text += std::to_string(++number) + "  ";
        text += line;
        text += "\r\n";
    });
    return text;
}

std::string numberedInBuffersOf(std::size_t capacity, std::string_view fileBytes) {
    return zeltest::textInBuffers(NumberedLinesMaker(fileBytes), capacity);
}

TEST(NumberedCopy, IsTheSameWhateverTheBufferSize) {
    const std::string longLine(1000, 'x');
    const std::vector<std::string> texts = {
        "",
        "a",
        "\n",
        "\r",
        "\r\n",
        "\n\n\r\r\n\r",
        "one\ntwo\r\nthree\rfour",
        "ends with CR LF\r\n",
        "ends with CR\r",
        std::string("NUL \0 and Ctrl-Z \x1a stay\n", 24),
        longLine + "\n" + longLine + "\r\n" + longLine,
        // A line end at every offset around sixteen-byte steps.
        "0123456789abcde\n0123456789abcdef\r0123456789abcdefg\r\n",
    };
    for (const std::string& text : texts) {
        const std::string expected = numberedPlainly(text);
        for (const std::size_t capacity :
             {NumberedLinesMaker::minCapacity, NumberedLinesMaker::minCapacity + 1,
              std::size_t{300}, std::size_t{4096}}) {
            EXPECT_EQ(numberedInBuffersOf(capacity, text), expected)
                << "capacity " << capacity << " text " << ::testing::PrintToString(text);
        }
    }
}

TEST(NumberedCopy, RandomTextsOfLineEndsAndLettersComeOutAsTheLineByLineCopy) {
    std::mt19937 random(11);
    const std::string alphabet = "ab\r\n";
    for (int round = 0; round < 300; ++round) {
        std::string text(random() % 700, ' ');
        for (char& byte : text) {
            byte = random() % 4 == 0 ? alphabet[random() % 4] : 'x';
        }
        EXPECT_EQ(numberedInBuffersOf(NumberedLinesMaker::minCapacity + random() % 64, text),
                  numberedPlainly(text))
            << ::testing::PrintToString(text);
    }
}

}  // namespace
