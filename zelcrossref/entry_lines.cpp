// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry_lines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "record_log.h"
#include "token_order.h"
#include "token_table.h"
#include "varint.h"

namespace zel::crossref {
namespace {

constexpr std::string_view entrySeparator = "  :  ";
constexpr std::string_view numberSeparator = ", ";
constexpr std::string_view lineEnd = "\r\n";

std::size_t decimalDigits(std::uint64_t value) {
    static constexpr auto powersOfTen = [] {
        std::array<std::uint64_t, 20> powers{};
        powers[0] = 1;
        for (std::size_t i = 1; i < powers.size(); ++i) {
            powers[i] = powers[i - 1] * 10;
        }
        return powers;
    }();
    // From the number of bits a first guess that is right or one too small:
    // 1233 / 4096 is just below log10(2).
    const auto guess = static_cast<std::size_t>((std::bit_width(value) * 1233) >> 12);
    return value == 0 ? 1 : guess + (value >= powersOfTen[guess] ? 1 : 0);
}

// The decimal digits of `value`, two at a time from the end.
char* putDecimal(char* out, std::uint64_t value) {
    static constexpr char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char* const end = out + decimalDigits(value);
    char* at = end;
    for (; value >= 100; value /= 100) {
        at -= 2;
        std::memcpy(at, pairs + 2 * (value % 100), 2);
    }
    if (value >= 10) {
        std::memcpy(at - 2, pairs + 2 * value, 2);
    } else {
        at[-1] = static_cast<char>('0' + value);
    }
    return end;
}

char* put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// The distinct tokens of the occurrences and, in the order of the
// occurrences, each one's number and the step from its line before.
struct NumberedOccurrences {
    TokenTable tokens;
    RecordLog steps;
};

// Fails when there are more than `maxTokens` distinct tokens.
bool numberOccurrences(const OccurrenceBucket& occurrences, std::uint64_t maxTokens,
                       NumberedOccurrences& numbered) {
    return occurrences.visitWhile([&](std::string_view token, std::uint64_t line) {
        const std::uint64_t number = numbered.tokens.numberOf(token);
        TokenEntry& entry = numbered.tokens.entry(number);
        const std::uint64_t step = line - entry.lastLine;
        entry.lastLine = line;
        entry.stepBytes += varintSize(step);
        char* out = numbered.steps.reserve(2 * maxVarintSize);
        numbered.steps.commit(putVarint(putVarint(out, number), step));
        return numbered.tokens.size() <= maxTokens;
    });
}

// The numbers of the tokens, in token order.
std::vector<std::uint64_t> inTokenOrder(const TokenTable& tokens) {
    // The weights of a token's first bytes, eight to a word: strings often
    // share their first sixteen bytes, and comparing a third word is far
    // cheaper than going back to their bytes.
    struct Keyed {
        std::array<std::uint64_t, 3> prefix;
        std::uint64_t number;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<std::size_t>(tokens.size()));
    for (std::uint64_t number = 0; number < tokens.size(); ++number) {
        const std::string_view token = tokens.tokenOf(tokens.entries()[number]);
        keyed.push_back(
            {{tokenOrderPrefix(token), tokenOrderPrefix(token, 8), tokenOrderPrefix(token, 16)},
             number});
    }
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        if (a.prefix != b.prefix) {
            return a.prefix < b.prefix;
        }
        return tokenLess(tokens.tokenOf(tokens.entries()[a.number]),
                         tokens.tokenOf(tokens.entries()[b.number]));
    });
    std::vector<std::uint64_t> order;
    order.reserve(keyed.size());
    for (const Keyed& entry : keyed) {
        order.push_back(entry.number);
    }
    return order;
}

std::uint64_t recordSize(const TokenEntry& entry) {
    return varintSize(entry.size) + entry.size + varintSize(entry.stepBytes) + entry.stepBytes;
}

}  // namespace

std::optional<ByteBuffer> entryRecordsOf(OccurrenceBucket& occurrences, std::uint64_t maxTokens) {
    NumberedOccurrences numbered;
    if (!numberOccurrences(occurrences, maxTokens, numbered)) {
        return std::nullopt;
    }
    const TokenTable& tokens = numbered.tokens;
    std::uint64_t size = 0;
    for (const TokenEntry& entry : tokens.entries()) {
        size += recordSize(entry);
    }
    // Every byte is written before it is read: the records need no zeroing,
    // and the steps' pages are not touched before the occurrences are gone.
    ByteBuffer records(static_cast<std::size_t>(size));
    // Where each token's next step goes, by its number.
    std::vector<std::uint64_t> stepsAt(static_cast<std::size_t>(tokens.size()));
    char* out = records.data();
    for (const std::uint64_t number : inTokenOrder(tokens)) {
        const TokenEntry& entry = tokens.entries()[number];
        out = put(putVarint(out, entry.size), tokens.tokenOf(entry));
        out = putVarint(out, entry.stepBytes);
        stepsAt[number] = static_cast<std::uint64_t>(out - records.data());
        out += entry.stepBytes;
    }
    // Long tokens were looked up in the occurrences, which are no longer needed.
    occurrences = OccurrenceBucket();
    numbered.tokens = TokenTable();
    numbered.steps.readBlocksWhile([&](const char* in, const char* end) {
        while (in < end) {
            std::uint64_t& at = stepsAt[takeVarint(in)];
            at = static_cast<std::uint64_t>(putVarint(records.data() + at, takeVarint(in)) -
                                            records.data());
        }
        return true;
    });
    return records;
}

namespace {

// Room for the separator, a line number and what goes with it, or a line end.
constexpr std::ptrdiff_t room = 32;
static_assert(EntryLinesMaker::minCapacity > room);

}  // namespace

char* EntryLinesMaker::putFirstLine(char* out) {
    char* const end = putDecimal(out, m_line);
    m_lineTextSize = static_cast<std::size_t>(end - out);
    std::memcpy(m_lineText.data(), out, m_lineTextSize);
    return end;
}

char* EntryLinesMaker::putFurtherLines(char* out, const char* end) {
    // The number written last, where it was written; kept aside only when
    // the buffer is full.
    const char* last = m_lineText.data();
    std::size_t lastSize = m_lineTextSize;
    while (m_in < m_stepsEnd && end - out >= room) {
        const std::uint64_t step = takeVarint(m_in);
        out = put(out, numberSeparator);
        // A token often occurs more than once on a line: its number is
        // copied rather than worked out again.
        if (step == 0) {
            std::memcpy(out, last, lastSize);
            out += lastSize;
            continue;
        }
        m_line += step;
        last = out;
        out = putDecimal(out, m_line);
        lastSize = static_cast<std::size_t>(out - last);
    }
    if (last != m_lineText.data()) {
        std::memcpy(m_lineText.data(), last, lastSize);
        m_lineTextSize = lastSize;
    }
    return out;
}

std::size_t EntryLinesMaker::fill(char* out, std::size_t capacity) {
    char* const begin = out;
    const char* const end = out + capacity;
    const auto written = [&] { return static_cast<std::size_t>(out - begin); };
    for (;;) {
        switch (m_stage) {
            case Stage::Start:
                if (m_in == m_end) {
                    return written();
                }
                m_tokenLeft = takeVarint(m_in);
                m_stage = Stage::Token;
                [[fallthrough]];
            case Stage::Token: {
                const auto now = static_cast<std::size_t>(
                    std::min<std::uint64_t>(m_tokenLeft, static_cast<std::uint64_t>(end - out)));
                std::memcpy(out, m_in, now);
                out += now;
                m_in += now;
                m_tokenLeft -= now;
                if (m_tokenLeft > 0 || end - out < room) {
                    return written();
                }
                out = put(out, entrySeparator);
                const std::uint64_t stepBytes = takeVarint(m_in);
                m_stepsEnd = m_in + stepBytes;
                m_line = takeVarint(m_in);
                out = putFirstLine(out);
                *out++ = ' ';
                m_stage = Stage::Lines;
                [[fallthrough]];
            }
            case Stage::Lines:
                out = putFurtherLines(out, end);
                if (m_in < m_stepsEnd || end - out < room) {
                    return written();
                }
                out = put(out, lineEnd);
                m_stage = Stage::Start;
        }
    }
}

}  // namespace zel::crossref
