// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "entry_lines.h"
#include "occurrence_bucket.h"
#include "token_order.h"

namespace zel::crossref {

// The entry lines of the cross-reference, in token order, each followed by
// CR LF. They are kept as consecutive runs of records (entryRecordsOf) and
// written out anew each time they are handed on, so the text, which can be
// many times the size of the file, is never held whole.
class EntryLines {
public:
    void append(ByteBuffer records) { m_records.push_back(std::move(records)); }
    void append(EntryLines&& lines) {
        for (ByteBuffer& records : lines.m_records) {
            m_records.push_back(std::move(records));
        }
    }

    // Hands the text to out(piece), piece by piece.
    template <class Out>
    void writeTo(Out&& out) const {
        ByteBuffer buffer(pieceSize);
        for (const ByteBuffer& records : m_records) {
            EntryLinesMaker maker(records.view());
            while (const std::size_t size = maker.fill(buffer.data(), buffer.size())) {
                out(std::string_view(buffer.data(), size));
            }
        }
    }

private:
    // Small enough to stay in the processor's cache until it is passed on.
    static constexpr std::size_t pieceSize = std::size_t{64} << 10;

    std::vector<ByteBuffer> m_records;
};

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
