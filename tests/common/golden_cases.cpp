// SPDX-License-Identifier: GPL-3.0-or-later
#include "golden_cases.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zeltest {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view listingSeparator =
    "----------------Input File ----------------------------------------------\r\n";

}  // namespace

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string_view lineEndingName(LineEnding ending) {
    switch (ending) {
        case LineEnding::Lf:
            return "LF";
        case LineEnding::CrLf:
            return "CRLF";
        case LineEnding::Cr:
            return "CR";
    }
    return "?";
}

std::string withLineEndings(std::string_view lfText, LineEnding ending) {
    const std::string_view replacement = ending == LineEnding::CrLf ? "\r\n"
                                         : ending == LineEnding::Cr ? "\r"
                                                                    : "\n";
    std::string text;
    text.reserve(lfText.size() * 2);
    for (char c : lfText) {
        if (c == '\n') {
            text += replacement;
        } else {
            text += c;
        }
    }
    return text;
}

std::vector<GoldenCase> loadGoldenCases(const fs::path& folder) {
    std::vector<GoldenCase> cases;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".zel") {
            continue;
        }
        auto expected = entry.path();
        expected.replace_extension(".expected");
        cases.push_back(
            {entry.path().stem().string(), readBytes(entry.path()), readBytes(expected)});
    }
    std::sort(cases.begin(), cases.end(),
              [](const GoldenCase& a, const GoldenCase& b) { return a.name < b.name; });
    return cases;
}

std::string printedBlockOf(const std::string& listing) {
    const auto start = listing.find("\r\n\r\n") + 4;
    return listing.substr(start, listing.find(listingSeparator) - start);
}

std::string listingText(std::string_view argument, std::string_view block,
                        std::string_view numberedCopy) {
    std::string listing = "Cross-reference of: ";
    listing.append(argument).append("\r\n\r\n").append(block).append("\r\n");
    listing.append(listingSeparator).append(numberedCopy).append("\r\n");
    return listing;
}

}  // namespace zeltest
