// SPDX-License-Identifier: GPL-3.0-or-later
#include "crossreference.h"

#include <utility>

#include "side_by_side.h"

namespace zel::crossref {
namespace {

void recordTokens(TokenScanner& scanner, XrefTable& table) {
    scanner.forEachToken([&](std::string_view token, std::int64_t line) {
        table.record(token, static_cast<std::uint64_t>(line));
    });
}

}  // namespace

EntryLines CROSSREFERENCE(CrossRefState& state, std::uint64_t sizeWorthSplitting) {
    state.XREFTABLE = XrefTable();
    state.LINENUM = 1;
    if (const auto rest = state.splitOff(sizeWorthSplitting)) {
        // Each thread touches only its own scanner and table; the tables are
        // joined once both threads have ended.
        XrefTable restTable;
        zel::runSideBySide(
            [&](unsigned thread) {
                thread == 0 ? recordTokens(state, state.XREFTABLE) : recordTokens(*rest, restTable);
            },
            2);
        const std::int64_t linesBefore = state.LINENUM - 1;
        state.XREFTABLE.append(std::move(restTable), static_cast<std::uint64_t>(linesBefore));
        state.LINENUM = linesBefore + rest->LINENUM;
    } else {
        recordTokens(state, state.XREFTABLE);
    }
    return state.XREFTABLE.takeEntryLines();
}

}  // namespace zel::crossref
