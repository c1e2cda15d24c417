// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a source file: the program's listing (a text this small is
// scanned in one part) must equal the literal reference's, and so must the
// block of a scan split into parts as a large text is, the parts scanned one
// after the other on this thread; the token order must be a total order that
// agrees with the reference's on pieces of the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "entries/token_order.h"
#include "listing_under_test.h"
#include "reference_crossref.h"
#include "scan/token_scanner.h"
#include "xref_table.h"

namespace {

using zel::crossref::TokenScanner;
using zel::crossref::XrefTable;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The started scans of the parts of `bytes`, split as the program splits a
// large text: in halves, and each half in halves again, wherever a part can
// be split.
std::vector<std::unique_ptr<TokenScanner>> splitScanOf(std::string_view bytes) {
    constexpr int splitRounds = 2;
    std::vector<std::unique_ptr<TokenScanner>> parts;
    parts.push_back(std::make_unique<TokenScanner>());
    parts.front()->SOURCETEXT = zel::crossref::SourceText(bytes);
    parts.front()->startScan();
    for (int round = 0; round < splitRounds; ++round) {
        std::vector<std::unique_ptr<TokenScanner>> split;
        for (auto& part : parts) {
            auto rest = part->splitOff(0);
            split.push_back(std::move(part));
            if (rest) {
                split.push_back(std::move(rest));
            }
        }
        parts = std::move(split);
    }
    return parts;
}

// The block from the parts of a split scan, scanned one after the other, each
// into a table of its own, the tables joined in order.
std::string splitScanBlock(std::string_view bytes) {
    XrefTable table;
    std::uint64_t linesBefore = 0;
    for (const auto& part : splitScanOf(bytes)) {
        XrefTable partTable;
        part->forEachToken([&](std::string_view token, std::int64_t line) {
            partTable.record(token, static_cast<std::uint64_t>(line));
        });
        table.append(std::move(partTable), linesBefore);
        linesBefore += static_cast<std::uint64_t>(part->LINENUM - 1);
    }
    return zeltest::textOf(table.takeEntryLines());
}

void checkOrderOfPieces(std::string_view bytes) {
    using zel::crossref::tokenLess;
    using zel::crossref::tokenOrderPrefix;
    const std::size_t third = bytes.size() / 3;
    const std::string_view pieces[] = {bytes.substr(0, third), bytes.substr(third, third),
                                       bytes.substr(2 * third)};
    for (const auto a : pieces) {
        check(!tokenLess(a, a));
        for (const auto b : pieces) {
            const bool less = tokenLess(a, b);
            check(less == zelref::tokenLess(a, b));
            check(less + tokenLess(b, a) == (a != b ? 1 : 0));
            const auto keyA = std::pair(tokenOrderPrefix(a), tokenOrderPrefix(a, 8));
            const auto keyB = std::pair(tokenOrderPrefix(b), tokenOrderPrefix(b, 8));
            check(!(keyA < keyB) || less);
            for (const auto c : pieces) {
                check(!(less && tokenLess(b, c)) || tokenLess(a, c));
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    check(zeltest::crossReferenceOf("f.zel", bytes).listing == zelref::listing("f.zel", bytes));
    check(splitScanBlock(bytes) == zelref::crossReferenceBlock(bytes));
    checkOrderOfPieces(bytes);
    return 0;
}
