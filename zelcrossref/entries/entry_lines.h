// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "buckets/occurrence_bucket.h"
#include "byte_buffer.h"

namespace zel::crossref {

// The entry lines of the tokens in `occurrences`, in token order, kept as
// records from which EntryLinesMaker writes them: for each token its size,
// its bytes, the size of its lines and its lines as TokenLines numbers them.
// The records take far less than the lines when a token occurs many times,
// and about what the occurrences took when most occur once. A long token's
// bytes are not copied: the records hold their address, and the buffer that
// holds them is taken over from the occurrences.
struct EntryRecords {
    ByteBuffer bytes;
    std::vector<ByteBuffer> longTokens;
};

// Empties `occurrences`, freeing them while the records are written; when
// they hold more than `maxTokens` distinct tokens, returns nothing and leaves
// them as they were.
std::optional<EntryRecords> entryRecordsOf(OccurrenceBucket& occurrences, std::uint64_t maxTokens);

// The token of the record at `in`, which is moved past it.
std::string_view takeRecordToken(const char*& in);

// Writes the entry lines of records a buffer at a time: each the token,
// "  :  ", the number of the first line it occurs on and a blank, then ", "
// and the number of each further occurrence, and CR LF: 'a  :  2 , 3, 3'.
// A line longer than a buffer goes on in the next.
class EntryLinesMaker {
public:
    explicit EntryLinesMaker(std::string_view records)
        : m_in(records.data()), m_end(records.data() + records.size()) {}

    // Writes the next part of the lines into `out`, which holds `capacity`
    // bytes, at least minCapacity; returns the bytes written, 0 once all are.
    std::size_t fill(char* out, std::size_t capacity);

    static constexpr std::size_t minCapacity = 64;

private:
    enum class Stage { Start, Token, Lines };

    char* putFirstLine(char* out);
    // The entry's further line numbers, as many as there is room for before `end`.
    char* putFurtherLines(char* out, const char* end);

    const char* m_in;
    const char* m_end;
    Stage m_stage = Stage::Start;
    std::string_view m_tokenLeft;  // the token's bytes not yet written
    const char* m_linesEnd = nullptr;
    std::uint64_t m_line = 0;          // the line written last
    std::uint64_t m_sameLineLeft = 0;  // further occurrences on it not yet written
    std::array<char, 20> m_lineText{};
    std::size_t m_lineTextSize = 0;
};

// The entry lines of the cross-reference, in token order, each followed by
// CR LF. They are kept as records (entryRecordsOf) and written out anew each
// time they are handed on, so the text, which can be many times the size of
// the file, is never held whole.
class EntryLines {
public:
    // Records that follow those appended before in token order.
    void append(EntryRecords records) { m_segments.emplace_back(std::move(records)); }
    void append(EntryLines&& lines);
    // Lines that follow those appended before in token order, where no token
    // is in more than one of `parts`: they are merged in token order as they
    // are written.
    void appendMerged(std::vector<EntryLines> parts);
    bool empty() const { return m_segments.empty(); }

    // Hands the text to out(piece), piece by piece.
    template <class Out>
    void writeTo(Out&& out) const {
        ByteBuffer buffer(pieceSize);
        std::size_t used = 0;
        forEachRun([&](std::string_view records) {
            EntryLinesMaker maker(records);
            for (;;) {
                if (buffer.size() - used < EntryLinesMaker::minCapacity) {
                    out(std::string_view(buffer.data(), used));
                    used = 0;
                }
                const std::size_t size = maker.fill(buffer.data() + used, buffer.size() - used);
                if (size == 0) {
                    return;
                }
                used += size;
            }
        });
        if (used != 0) {
            out(std::string_view(buffer.data(), used));
        }
    }

private:
    friend class EntryCursor;
    using Merged = std::vector<EntryLines>;
    using Segment = std::variant<EntryRecords, Merged>;

    // Calls write(records) for runs of records in token order, as they lie
    // where they lie and, where parts are merged, one entry at a time.
    void forEachRun(const std::function<void(std::string_view)>& write) const;

    // Small enough to stay in the processor's cache until it is passed on.
    static constexpr std::size_t pieceSize = std::size_t{64} << 10;

    std::vector<Segment> m_segments;
};

}  // namespace zel::crossref
