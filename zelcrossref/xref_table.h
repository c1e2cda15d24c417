// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "buckets/occurrence_bucket.h"
#include "entries/entry_lines.h"
#include "entries/token_order.h"

namespace zel::crossref {

// The cross-reference table: for every distinct token (case counts), the lines
// on which it occurs, in the order of the file.
//
// Occurrences go into buckets by the first byte of the token, in token order
// of that byte, and a bucket with many distinct tokens is split again by the
// next byte when the lines are made. Each bucket's tokens are then few enough
// to be looked up, grouped and sorted within the processor's caches, the
// buckets can be worked on side by side, and their entry lines follow one
// another in token order.
class XrefTable {
public:
    // One more occurrence of `token` (not empty) on `line`, which is never
    // less than the line given before.
    void record(std::string_view token, std::uint64_t line) {
        m_buckets[tokenWeight(token.front())].add(token, line);
    }
    // The same for a token whose bytes are handed over.
    void record(ByteBuffer&& token, std::uint64_t line) {
        m_buckets[tokenWeight(token.view().front())].add(std::move(token), line);
    }

    // Puts the occurrences of `later`, recorded from a later part of the text
    // with lines counted from its start, after these; their lines are raised
    // by `lineOffset`, the lines before that part. `later` is left empty.
    void append(XrefTable&& later, std::uint64_t lineOffset) {
        for (std::size_t i = 0; i < m_buckets.size(); ++i) {
            m_buckets[i].append(std::move(later.m_buckets[i]), lineOffset);
        }
    }

    // Every entry line in token order; the table is empty afterwards.
    EntryLines takeEntryLines();

private:
    std::array<OccurrenceBucket, 256> m_buckets;  // by the weight of the token's first byte
};

}  // namespace zel::crossref
