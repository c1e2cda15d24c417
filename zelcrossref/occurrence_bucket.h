// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "record_log.h"
#include "varint.h"

namespace zel::crossref {

// Occurrences of one token, as an occurrence bucket hands them back.
struct Occurrence {
    std::string_view token;
    std::uint64_t line;
    std::uint64_t count;  // this many on `line`, this one and those right after it
    bool sameToken;       // the token is the one handed back before
};

// Occurrences of tokens in the order of the file. A token that is not the one
// before is kept as a copy (with the step from the line of the occurrence
// before and its size, in one byte for a short token); the same token again
// takes one byte for its step, and again on the same line nothing but a
// count: a short token that occurs at every other byte takes next to
// nothing, and one that occurs once a byte more than its copy. Occurrences of a later part of the
// file, recorded on their own, are taken over as a batch of their own rather than copied.
class OccurrenceBucket {
public:
    // `count` occurrences of `token` on `line`, which is never less than the
    // line given before.
    void add(std::string_view token, std::uint64_t line, std::uint64_t count = 1) {
        const bool sameToken = token == m_lastToken;
        if (sameToken && line == m_lastLine) {
            m_run += count;
            return;
        }
        endRun();
        char* out = m_records.reserve(3 * maxVarintSize + (sameToken ? 0 : token.size()));
        std::uint64_t step = line - m_lastLine;
        if (step > maxStep) {
            out = putVarint(putVarint(out, Kind::Jump), step);
            step = 0;
        }
        if (sameToken) {
            out = putVarint(out, step << kindBits | Kind::Again);
        } else {
            // A short token's size shares a byte with a small step and the kind.
            const bool shortToken = token.size() < shortSizes;
            out = putVarint(out, (step * shortSizes + (shortToken ? token.size() : 0)) << kindBits |
                                     Kind::Copy);
            if (!shortToken) {
                out = putVarint(out, token.size());
            }
            m_lastToken = std::string_view(out, token.size());
            out = copyToken(out, token);
        }
        m_records.commit(out);
        m_lastLine = line;
        m_run = count - 1;
    }

    // Puts the occurrences of `later` after these, their lines raised by
    // `lineOffset`; `later` is left empty.
    void append(OccurrenceBucket&& later, std::uint64_t lineOffset) {
        if (later.empty()) {
            return;
        }
        endRun();
        if (!m_records.empty()) {
            m_earlier.push_back({std::move(m_records), m_lineBefore});
        }
        later.endRun();
        for (Batch& batch : later.m_earlier) {
            m_earlier.push_back({std::move(batch.records), batch.lineBefore + lineOffset});
        }
        m_records = std::move(later.m_records);
        m_lineBefore = later.m_lineBefore + lineOffset;
        m_lastLine = later.m_lastLine + lineOffset;
        m_lastToken = later.m_lastToken;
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

    // Calls visit(occurrence) for the occurrences in order as long as it
    // returns true; returns whether all were visited.
    template <class Visit>
    bool visitWhile(Visit&& visit) const {
        for (const Batch& batch : m_earlier) {
            if (!visitBatch(batch.records, batch.lineBefore, 0, visit)) {
                return false;
            }
        }
        return visitBatch(m_records, m_lineBefore, m_run, visit);
    }

    // Calls take(occurrence) for the occurrences in order, freeing what they
    // took as they are handed on; the bucket is empty afterwards. A token is
    // valid only during the call.
    template <class Take>
    void drain(Take&& take) {
        OccurrenceBucket bucket(std::move(*this));
        *this = OccurrenceBucket();
        bucket.endRun();
        for (Batch& batch : bucket.m_earlier) {
            drainBatch(batch.records, batch.lineBefore, take);
        }
        drainBatch(bucket.m_records, bucket.m_lineBefore, take);
    }

private:
    // What a record holds: its kind in the low bits of its first number.
    enum Kind : std::uint64_t {
        Copy,   // the step from the line before and the token's size, or 0 and
                // the size next when it is not short; the token's bytes
        Again,  // the step from the line before, for the token before
        Run,    // how many more of the token before on its line
        Jump,   // then a step too large to share a number with a kind
    };
    static constexpr unsigned kindBits = 2;
    static constexpr std::uint64_t shortSizes = 8;
    static constexpr std::uint64_t maxStep = (~std::uint64_t{0} >> kindBits) / shortSizes - 1;

    // Occurrences whose first step counts from `lineBefore`.
    struct Batch {
        RecordLog records;
        std::uint64_t lineBefore;
    };

    void endRun() {
        if (m_run > 0) {
            m_records.commit(
                putVarint(m_records.reserve(maxVarintSize), m_run << kindBits | Kind::Run));
            m_run = 0;
        }
    }

    // Hands the occurrences of the used bytes of one block to visit() as long
    // as it returns true; `occurrence` is the one handed on last.
    template <class Visit>
    static bool visitRecords(const char* in, const char* end, Occurrence& occurrence,
                             Visit& visit) {
        while (in < end) {
            const std::uint64_t first = takeVarint(in);
            const std::uint64_t value = first >> kindBits;
            switch (first & ((1u << kindBits) - 1)) {
                case Kind::Jump:
                    occurrence.line += takeVarint(in);
                    continue;
                case Kind::Run:
                    occurrence.count = value;
                    occurrence.sameToken = true;
                    break;
                case Kind::Again:
                    occurrence.line += value;
                    occurrence.count = 1;
                    occurrence.sameToken = true;
                    break;
                default: {
                    occurrence.line += value / shortSizes;
                    const std::uint64_t shortSize = value % shortSizes;
                    const auto size =
                        static_cast<std::size_t>(shortSize ? shortSize : takeVarint(in));
                    occurrence.token = std::string_view(in, size);
                    in += size;
                    occurrence.count = 1;
                    occurrence.sameToken = false;
                }
            }
            if (!visit(static_cast<const Occurrence&>(occurrence))) {
                return false;
            }
        }
        return true;
    }

    template <class Visit>
    static bool visitBatch(const RecordLog& records, std::uint64_t lineBefore, std::uint64_t run,
                           Visit& visit) {
        Occurrence occurrence{{}, lineBefore, 1, false};
        return records.readBlocksWhile([&](const char* in, const char* end) {
            return visitRecords(in, end, occurrence, visit);
        }) && visitRun(occurrence, run, visit);
    }

    template <class Take>
    static void drainBatch(RecordLog& records, std::uint64_t lineBefore, Take& take) {
        Occurrence occurrence{{}, lineBefore, 1, false};
        const auto visit = [&](const Occurrence& taken) {
            take(taken);
            return true;
        };
        records.drainBlocks([&](const char* in, const char* end) {
            visitRecords(in, end, occurrence, visit);
            // The same token may come again in later blocks.
            const std::less<const char*> before;
            return !before(occurrence.token.data(), in) && before(occurrence.token.data(), end);
        });
    }

    template <class Visit>
    static bool visitRun(Occurrence& occurrence, std::uint64_t run, Visit& visit) {
        if (run == 0) {
            return true;
        }
        occurrence.count = run;
        occurrence.sameToken = true;
        return visit(static_cast<const Occurrence&>(occurrence));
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
    std::string_view m_lastToken;  // its copy in m_records
    std::uint64_t m_run = 0;       // occurrences of it on m_lastLine not yet written
};

}  // namespace zel::crossref
