// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "record_log.h"
#include "varint.h"

namespace zel::crossref {

// Occurrences of tokens in the order of the file, each kept with a copy of
// the token: the step from the line of the occurrence before, the token's
// size, its bytes. Occurrences of a later part of the file, recorded on their
// own, are taken over as a batch of their own rather than copied.
class OccurrenceBucket {
public:
    // `line` is never less than the line given before.
    void add(std::string_view token, std::uint64_t line) {
        char* out = m_records.reserve(2 * maxVarintSize + token.size());
        out = putVarint(putVarint(out, line - m_lastLine), token.size());
        m_records.commit(copyToken(out, token));
        m_lastLine = line;
    }

    // Puts the occurrences of `later` after these, their lines raised by
    // `lineOffset`; `later` is left empty.
    void append(OccurrenceBucket&& later, std::uint64_t lineOffset) {
        if (later.empty()) {
            return;
        }
        if (!m_records.empty()) {
            m_earlier.push_back({std::move(m_records), m_lineBefore});
        }
        for (Batch& batch : later.m_earlier) {
            m_earlier.push_back({std::move(batch.records), batch.lineBefore + lineOffset});
        }
        m_records = std::move(later.m_records);
        m_lineBefore = later.m_lineBefore + lineOffset;
        m_lastLine = later.m_lastLine + lineOffset;
        later = OccurrenceBucket();
    }

    // The earlier batches are never empty, and when there are any, neither is
    // the one written to.
    bool empty() const { return m_records.empty(); }
    std::uint64_t byteSize() const {
        std::uint64_t size = m_records.size();
        for (const Batch& batch : m_earlier) {
            size += batch.records.size();
        }
        return size;
    }

    // Calls visit(token, line) for the occurrences in order as long as it
    // returns true; returns whether all were visited.
    template <class Visit>
    bool visitWhile(Visit&& visit) const {
        for (const Batch& batch : m_earlier) {
            if (!visitBatch(batch.records, batch.lineBefore, visit)) {
                return false;
            }
        }
        return visitBatch(m_records, m_lineBefore, visit);
    }

private:
    // Occurrences whose first step counts from `lineBefore`.
    struct Batch {
        RecordLog records;
        std::uint64_t lineBefore;
    };

    template <class Visit>
    static bool visitBatch(const RecordLog& records, std::uint64_t line, Visit& visit) {
        return records.readBlocksWhile([&](const char* in, const char* end) {
            while (in < end) {
                line += takeVarint(in);
                const auto size = static_cast<std::size_t>(takeVarint(in));
                if (!visit(std::string_view(in, size), line)) {
                    return false;
                }
                in += size;
            }
            return true;
        });
    }

    // Most tokens are a few bytes long: two overlapping fixed-size copies take
    // them without a call into the library.
    static char* copyToken(char* out, std::string_view token) {
        const char* in = token.data();
        const std::size_t size = token.size();
        if (size >= 8 && size <= 16) {
            std::memcpy(out, in, 8);
            std::memcpy(out + size - 8, in + size - 8, 8);
        } else if (size >= 4 && size < 8) {
            std::memcpy(out, in, 4);
            std::memcpy(out + size - 4, in + size - 4, 4);
        } else {
            std::memcpy(out, in, size);
        }
        return out + size;
    }

    std::vector<Batch> m_earlier;
    RecordLog m_records;             // the batch written to
    std::uint64_t m_lineBefore = 0;  // what the first step of m_records counts from
    std::uint64_t m_lastLine = 0;
};

}  // namespace zel::crossref
