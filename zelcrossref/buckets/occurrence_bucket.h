// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "buckets/record_log.h"
#include "buckets/token_bytes.h"
#include "buckets/varint.h"
#include "byte_buffer.h"

namespace zel::crossref {

// Tokens of this size and more are kept in buffers of their own, which are
// handed on rather than copied: one string can be twice the size of the file.
inline constexpr std::size_t longTokenSize = 1024;

// Occurrences of one token, as an occurrence bucket hands them back.
struct Occurrence {
    std::string_view token;
    std::uint64_t line;
    std::uint64_t count;  // this many on `line`, this one and those right after it
    bool sameToken;       // the token is the one handed back before
    // While the bucket is drained, where the token is a long one that comes
    // here and not right before: its buffer, whose bytes the one handed them
    // may take. They stay where they are, and the token valid.
    ByteBuffer* ownBytes = nullptr;
};

// Occurrences of tokens in the order of the file. A token that is not the one
// before is kept as a copy (with the step from the line of the occurrence
// before and its size, in one byte for a short token); the same token again
// takes one byte for its step, and again on the same line nothing but a
// count. So a short token that occurs at every other byte takes next to
// nothing, and one that occurs once a byte more than its copy. Occurrences of
// a later part of the file, recorded on their own, are taken over as a batch
// of their own rather than copied.
class alignas(64) OccurrenceBucket {
public:
    // `count` occurrences of `token` on `line`, which is never less than the
    // line given before.
    void add(std::string_view token, std::uint64_t line, std::uint64_t count = 1) {
        const std::uint64_t key = tokenKey(token);
        if (isLastToken(token, key)) {
            addAgain(line, count);
        } else if (token.size() >= longTokenSize) {
            addLong(ByteBuffer(token), key, line, count);
        } else {
            addCopy(token, key, line, count);
        }
    }
    // The same for a token whose bytes are handed over.
    void add(ByteBuffer&& token, std::uint64_t line, std::uint64_t count = 1) {
        const std::uint64_t key = tokenKey(token.view());
        if (isLastToken(token.view(), key)) {
            addAgain(line, count);
        } else if (token.size() >= longTokenSize) {
            addLong(std::move(token), key, line, count);
        } else {
            addCopy(token.view(), key, line, count);
        }
    }

    // Puts the occurrences of `later` after these, their lines raised by
    // `lineOffset`; `later` is left empty.
    void append(OccurrenceBucket&& later, std::uint64_t lineOffset) {
        if (later.empty()) {
            return;
        }
        endRun();
        if (!empty()) {
            m_earlier.push_back(std::move(m_batch));
        }
        later.endRun();
        for (Batch& batch : later.m_earlier) {
            batch.lineBefore += lineOffset;
            m_earlier.push_back(std::move(batch));
        }
        m_batch = std::move(later.m_batch);
        m_batch.lineBefore += lineOffset;
        m_lastLine = later.m_lastLine + lineOffset;
        m_lastToken = later.m_lastToken;
        m_lastKey = later.m_lastKey;
        later = OccurrenceBucket();
    }

    // The earlier batches are never empty, and when there are any, neither is
    // the one written to.
    bool empty() const { return m_batch.records.empty(); }
    std::uint64_t byteSize() const {
        std::uint64_t size = m_batch.byteSize();
        for (const Batch& batch : m_earlier) {
            size += batch.byteSize();
        }
        return size;
    }

    // Calls visit(occurrence) for the occurrences in order as long as it
    // returns true; returns whether all were visited.
    template <class Visit>
    bool visitWhile(Visit&& visit) const {
        for (const Batch& batch : m_earlier) {
            if (!visitBatch(batch, 0, visit)) {
                return false;
            }
        }
        return visitBatch(m_batch, m_run, visit);
    }

    // Calls take(occurrence) for the occurrences in order, freeing what they
    // took as they are handed on; the bucket is empty afterwards. A token is
    // valid only during the call, unless its bytes are taken.
    template <class Take>
    void drain(Take&& take) {
        OccurrenceBucket bucket(std::move(*this));
        *this = OccurrenceBucket();
        bucket.endRun();
        for (Batch& batch : bucket.m_earlier) {
            drainBatch(batch, take);
        }
        drainBatch(bucket.m_batch, take);
    }

private:
    // What a record holds: its kind in the low bits of its first number.
    enum Kind : std::uint64_t {
        Copy,   // the step from the line before and the token's size, or 0 and
                // the size next when it is not short; the token's bytes, or
                // for a long token the number of its buffer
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
        std::uint64_t lineBefore = 0;
        std::vector<ByteBuffer> longTokens;

        std::uint64_t byteSize() const {
            std::uint64_t size = records.size();
            for (const ByteBuffer& token : longTokens) {
                size += token.size();
            }
            return size;
        }
    };

    // Whether `token`, whose key is `key`, is the last one added. The last
    // token's bytes are looked at only where its key cannot tell.
    bool isLastToken(std::string_view token, std::uint64_t key) const {
        // Of a bucket's tokens one after another, few are the same: one branch.
        const bool sameStart = (token.size() == m_lastToken.size()) & (key == m_lastKey);
        return sameStart &&
               (token.size() <= 8 ||
                sameTokenBytes(token.data() + 8, m_lastToken.data() + 8, token.size() - 8));
    }

    void addAgain(std::uint64_t line, std::uint64_t count) {
        if (line == m_lastLine) {
            m_run += count;
            return;
        }
        std::uint64_t step = 0;
        char* out = beginRecord(line, 0, step);
        m_batch.records.commit(putSmallVarint(out, step << kindBits | Kind::Again));
        m_run = count - 1;
    }

    void addCopy(std::string_view token, std::uint64_t key, std::uint64_t line,
                 std::uint64_t count) {
        std::uint64_t step = 0;
        char* out = beginRecord(line, token.size(), step);
        // A short token's size shares a byte with a small step and the kind.
        // Sizes and steps vary from one token to the next: the numbers are
        // written without branches on them where they are small.
        const bool shortToken = token.size() < shortSizes;
        out = putSmallVarint(
            out, (step * shortSizes + (shortToken ? token.size() : 0)) << kindBits | Kind::Copy);
        char* const afterSize = putSmallVarint(out, token.size());
        out = shortToken ? out : afterSize;
        m_lastToken = std::string_view(out, token.size());
        m_lastKey = key;
        m_batch.records.commit(copyToken(out, token));
        m_run = count - 1;
    }

    void addLong(ByteBuffer&& token, std::uint64_t key, std::uint64_t line, std::uint64_t count);

    // Room for a record on `line` with `bytes` bytes besides its numbers,
    // after the run before and, where the step to `line` is too large, a
    // jump; `step` is what is left of it.
    char* beginRecord(std::uint64_t line, std::size_t bytes, std::uint64_t& step) {
        endRun();
        char* out = m_batch.records.reserve(5 * maxVarintSize + bytes);
        step = line - m_lastLine;
        m_lastLine = line;
        if (step > maxStep) {
            return putJump(out, step);
        }
        return out;
    }
    static char* putJump(char* out, std::uint64_t& step);
    void endRun() {
        if (m_run > 0) {
            writeRun();
        }
    }
    void writeRun();

    // Hands the occurrences in the used bytes of one block to visit() as long
    // as it returns true; `occurrence` is the one handed on last. Where the
    // long tokens can be changed, they are handed on for the taking.
    template <class LongTokens, class Visit>
    static bool visitRecords(const char* in, const char* end, LongTokens& longTokens,
                             Occurrence& occurrence, Visit& visit) {
        while (in < end) {
            const std::uint64_t first = takeVarint(in);
            const std::uint64_t value = first >> kindBits;
            occurrence.ownBytes = nullptr;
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
                default:
                    takeCopy(in, value, longTokens, occurrence);
            }
            if (!visit(static_cast<const Occurrence&>(occurrence))) {
                return false;
            }
        }
        return true;
    }

    // Reads the rest of a Copy record, the step and the short size being in
    // `value`, what its first number holds besides the kind.
    template <class LongTokens>
    static void takeCopy(const char*& in, std::uint64_t value, LongTokens& longTokens,
                         Occurrence& occurrence) {
        occurrence.line += value / shortSizes;
        const std::uint64_t shortSize = value % shortSizes;
        const auto size = static_cast<std::size_t>(shortSize != 0 ? shortSize : takeVarint(in));
        if (size >= longTokenSize) {
            auto& token = longTokens[static_cast<std::size_t>(takeVarint(in))];
            occurrence.token = token.view();
            if constexpr (!std::is_const_v<LongTokens>) {
                occurrence.ownBytes = &token;
            }
        } else {
            occurrence.token = std::string_view(in, size);
            in += size;
        }
        occurrence.count = 1;
        occurrence.sameToken = false;
    }

    template <class Visit>
    static bool visitBatch(const Batch& batch, std::uint64_t run, Visit& visit) {
        Occurrence occurrence{{}, batch.lineBefore, 1, false};
        return batch.records.readBlocksWhile([&](const char* in, const char* end) {
            return visitRecords(in, end, batch.longTokens, occurrence, visit);
        }) && visitRun(occurrence, run, visit);
    }

    template <class Take>
    static void drainBatch(Batch& batch, Take& take) {
        Occurrence occurrence{{}, batch.lineBefore, 1, false};
        // A long token's buffer goes once a token after it has been handed on.
        ByteBuffer* longTokenBefore = nullptr;
        const auto visit = [&](const Occurrence& taken) {
            if (!taken.sameToken && longTokenBefore != nullptr) {
                *longTokenBefore = ByteBuffer();
                longTokenBefore = nullptr;
            }
            take(taken);
            if (taken.ownBytes != nullptr) {
                longTokenBefore = taken.ownBytes;
            }
            return true;
        };
        batch.records.drainBlocks([&](const char* in, const char* end) {
            visitRecords(in, end, batch.longTokens, occurrence, visit);
            // The same token may come again in later blocks.
            const std::less<const char*> before;
            return !before(occurrence.token.data(), in) && before(occurrence.token.data(), end);
        });
        batch.longTokens.clear();
    }

    template <class Visit>
    static bool visitRun(Occurrence& occurrence, std::uint64_t run, Visit& visit) {
        if (run == 0) {
            return true;
        }
        occurrence.count = run;
        occurrence.sameToken = true;
        occurrence.ownBytes = nullptr;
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

    // What each occurrence needs comes first, in one cache line.
    std::uint64_t m_lastLine = 0;
    std::string_view m_lastToken;  // its copy in m_batch
    std::uint64_t m_lastKey = 0;   // its tokenKey
    std::uint64_t m_run = 0;       // occurrences of it on m_lastLine not yet written
    Batch m_batch;                 // the batch written to
    std::vector<Batch> m_earlier;
};

}  // namespace zel::crossref
