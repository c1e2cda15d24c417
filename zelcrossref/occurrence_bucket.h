// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "record_log.h"
#include "varint.h"

namespace zel::crossref {

// Occurrences of tokens in the order of the file, each kept with a copy of
// the token: the step from the line of the occurrence before, the token's
// size, its bytes.
class OccurrenceBucket {
public:
    // `line` is never less than the line given before.
    void add(std::string_view token, std::uint64_t line) {
        char* out = m_records.reserve(2 * maxVarintSize + token.size());
        out = putVarint(putVarint(out, line - m_lastLine), token.size());
        m_records.commit(copyToken(out, token));
        m_lastLine = line;
    }

    bool empty() const { return m_records.empty(); }
    std::uint64_t byteSize() const { return m_records.size(); }

    // Calls visit(token, line) for the occurrences in order as long as it
    // returns true; returns whether all were visited.
    template <class Visit>
    bool visitWhile(Visit&& visit) const {
        std::uint64_t line = 0;
        return m_records.readBlocksWhile([&](const char* in, const char* end) {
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

private:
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

    RecordLog m_records;
    std::uint64_t m_lastLine = 0;
};

}  // namespace zel::crossref
