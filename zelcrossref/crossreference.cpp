// SPDX-License-Identifier: GPL-3.0-or-later
#include "crossreference.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "side_by_side.h"

namespace zel::crossref {
namespace {

// Each half is split once more: with more parts than threads, a thread that
// the system holds up is left with less of the work.
constexpr int splitRounds = 2;

void recordTokens(TokenScanner& scanner, XrefTable& table) {
    scanner.forEachToken([&](std::string_view token, std::int64_t line) {
        // A string as large as the file is handed on, not copied.
        if (ByteBuffer* ownBytes = scanner.ownBytesOf(token)) {
            table.record(std::move(*ownBytes), static_cast<std::uint64_t>(line));
        } else {
            table.record(token, static_cast<std::uint64_t>(line));
        }
    });
}

}  // namespace

EntryLines CROSSREFERENCE(CrossRefState& state, std::uint64_t sizeWorthSplitting) {
    state.XREFTABLE = XrefTable();
    state.LINENUM = 1;
    // The parts of the text in order, the first scanned by `state` itself.
    std::vector<TokenScanner*> parts{&state};
    std::vector<std::unique_ptr<TokenScanner>> laterParts;
    for (int round = 0; round < splitRounds; ++round) {
        std::vector<TokenScanner*> split;
        for (TokenScanner* part : parts) {
            split.push_back(part);
            if (auto rest = part->splitOff(sizeWorthSplitting)) {
                split.push_back(rest.get());
                laterParts.push_back(std::move(rest));
            }
        }
        parts = std::move(split);
    }
    // Each thread takes the next part not yet taken, with a table of its own;
    // the tables are joined in order once all have ended.
    std::vector<XrefTable> tables(parts.size());
    std::atomic<std::size_t> next = 0;
    zel::runSideBySide(
        [&](unsigned) {
            for (std::size_t part; (part = next++) < parts.size();) {
                recordTokens(*parts[part], tables[part]);
            }
        },
        std::clamp(std::thread::hardware_concurrency(), 1u,
                   static_cast<unsigned>(std::min<std::size_t>(parts.size(), 4))));
    std::uint64_t linesBefore = 0;
    for (std::size_t part = 0; part < parts.size(); ++part) {
        state.XREFTABLE.append(std::move(tables[part]), linesBefore);
        linesBefore += static_cast<std::uint64_t>(parts[part]->LINENUM - 1);
    }
    state.LINENUM = static_cast<std::int64_t>(linesBefore) + 1;
    return state.XREFTABLE.takeEntryLines();
}

}  // namespace zel::crossref
