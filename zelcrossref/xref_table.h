// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "occurrence_log.h"
#include "token_table.h"

namespace zel::crossref {

// The cross-reference table: for every distinct token (case counts), the lines
// on which it occurs, in the order of the file.
//
// Occurrences are logged in file order as (token number, step from the
// token's line before) and grouped by token once, when the entry lines are
// made. Lookups run a few tokens behind record(), so the memory each one needs
// is on its way while the ones before it are done.
class XrefTable {
public:
    // One more occurrence of `token` on `line`, which is never less than the
    // line given before. The token's bytes must stay in place until the entry
    // lines have been made.
    void record(std::string_view token, std::uint64_t line);

    // Every entry line in token order, each followed by CR LF; the table is
    // empty afterwards. An entry line is the token, "  :  ", the first line
    // number and a blank, then ", " and the number of each further
    // occurrence: 'a  :  2 , 3, 3'.
    std::string takeEntryLines();

private:
    struct Pending {
        std::string_view token;
        std::uint64_t hash = 0;
        std::uint64_t line = 0;
    };
    static constexpr std::size_t lookupDistance = 16;

    void lookUp(const Pending& occurrence);
    void lookUpPending();

    TokenTable m_tokens;
    OccurrenceLog m_log;  // per occurrence: token number, line step
    std::array<Pending, lookupDistance> m_pending;
    std::uint64_t m_recorded = 0;
    std::uint64_t m_lookedUp = 0;
};

}  // namespace zel::crossref
