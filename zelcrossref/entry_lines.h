// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "byte_buffer.h"
#include "occurrence_bucket.h"

namespace zel::crossref {

// The entry lines of the tokens in `occurrences`, in token order, kept as
// records from which EntryLinesMaker writes them: for each token its size,
// its bytes, the size of its steps and the steps, the first of them its
// first line and each other the step from the line before. The records take
// far less than the lines when a token occurs many times, and about what
// the occurrences took when most occur once.
//
// Empties `occurrences`; when they hold more than `maxTokens` distinct
// tokens, returns nothing and leaves them as they were.
std::optional<ByteBuffer> entryRecordsOf(OccurrenceBucket& occurrences, std::uint64_t maxTokens);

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
    std::uint64_t m_tokenLeft = 0;  // of the token's bytes not yet written
    const char* m_stepsEnd = nullptr;
    std::uint64_t m_line = 0;  // the line written last
    std::array<char, 20> m_lineText{};
    std::size_t m_lineTextSize = 0;
};

}  // namespace zel::crossref
