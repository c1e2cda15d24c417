// SPDX-License-Identifier: GPL-3.0-or-later
#include "entries/entry_lines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "buckets/record_log.h"
#include "buckets/varint.h"
#include "entries/token_order.h"
#include "entries/token_table.h"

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

// The eight decimal digits of `value`, below 10^8, leading zeros and all, as
// the bytes of a little-endian word in the order in which they are written:
// split into halves, quarters and digits in the lanes of one word at once.
std::uint64_t eightDigits(std::uint64_t value) {
    // 10486 / 2^20 and 103 / 2^10 divide by 100 and by 10 exactly in range.
    std::uint64_t lanes = value / 10000 | (value % 10000) << 32;
    const std::uint64_t hundreds = ((lanes * 10486) >> 20) & 0x0000007F0000007FULL;
    lanes = hundreds | (lanes - hundreds * 100) << 16;
    const std::uint64_t tens = ((lanes * 103) >> 10) & 0x000F000F000F000FULL;
    lanes = tens | (lanes - tens * 10) << 8;
    return lanes | 0x3030303030303030ULL;
}

// The decimal digits of `value`. `out` has room for eight bytes more than
// they take.
char* putDecimal(char* out, std::uint64_t value) {
    const std::size_t digits = decimalDigits(value);
    if (std::endian::native == std::endian::little && digits <= 8) {
        const std::uint64_t word = eightDigits(value) >> (8 * (8 - digits));
        std::memcpy(out, &word, sizeof word);
        return out + digits;
    }
    static constexpr char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char* const end = out + digits;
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
// occurrences, for each that is not of the token before its number + 1, or 0
// where it is new: numbers go to tokens in the order in which they come.
struct NumberedOccurrences {
    TokenTable tokens;
    RecordLog numbers;
};

// Fails when there are more than `maxTokens` distinct tokens.
bool numberOccurrences(const OccurrenceBucket& occurrences, std::uint64_t maxTokens,
                       NumberedOccurrences& numbered) {
    TokenEntry* entry = nullptr;
    const auto measure = [&](std::uint64_t number) { entry->linesBytes += varintSize(number); };
    const bool all = occurrences.visitWhile([&](const Occurrence& occurrence) {
        if (!occurrence.sameToken) {
            const std::uint64_t tokensBefore = numbered.tokens.size();
            const std::uint64_t number = numbered.tokens.numberOf(occurrence.token);
            const bool newToken = number == tokensBefore;
            numbered.numbers.commit(
                putVarint(numbered.numbers.reserve(maxVarintSize), newToken ? 0 : number + 1));
            if (numbered.tokens.size() > maxTokens) {
                return false;
            }
            entry = &numbered.tokens.entry(number);
        }
        entry->lines.add(occurrence.line, occurrence.count, measure);
        return true;
    });
    if (all) {
        for (std::uint64_t number = 0; number < numbered.tokens.size(); ++number) {
            entry = &numbered.tokens.entry(number);
            entry->lines.end(measure);
        }
    }
    return all;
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

bool isLong(std::uint64_t tokenSize) {
    return tokenSize >= longTokenSize;
}

std::uint64_t recordSize(const TokenEntry& entry) {
    return varintSize(entry.size) + (isLong(entry.size) ? sizeof(const char*) : entry.size) +
           varintSize(entry.linesBytes) + entry.linesBytes;
}

char* putRecordToken(char* out, std::string_view token) {
    out = putVarint(out, token.size());
    if (!isLong(token.size())) {
        return put(out, token);
    }
    const char* bytes = token.data();
    std::memcpy(out, &bytes, sizeof bytes);
    return out + sizeof bytes;
}

}  // namespace

std::string_view takeRecordToken(const char*& in) {
    const auto size = static_cast<std::size_t>(takeVarint(in));
    const char* bytes = in;
    if (isLong(size)) {
        std::memcpy(&bytes, in, sizeof bytes);
        in += sizeof bytes;
    } else {
        in += size;
    }
    return std::string_view(bytes, size);
}

std::optional<EntryRecords> entryRecordsOf(OccurrenceBucket& occurrences, std::uint64_t maxTokens) {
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
    // and the pages of the lines are touched only as the occurrences they
    // come from are freed.
    EntryRecords records{ByteBuffer(static_cast<std::size_t>(size)), {}};
    char* const bytes = records.bytes.data();
    // For each token by its number: where the varints of its lines go.
    struct LinesOfToken {
        std::uint64_t at;
        TokenLines lines;
    };
    std::vector<LinesOfToken> lines(static_cast<std::size_t>(tokens.size()));
    char* out = bytes;
    for (const std::uint64_t number : inTokenOrder(tokens)) {
        const TokenEntry& entry = tokens.entries()[number];
        out = putVarint(putRecordToken(out, tokens.tokenOf(entry)), entry.linesBytes);
        lines[number].at = static_cast<std::uint64_t>(out - bytes);
        out += entry.linesBytes;
    }
    // Long tokens were looked up in the occurrences, which go now.
    numbered.tokens = TokenTable();
    RecordLog::Reader numbers(std::move(numbered.numbers));
    std::size_t newTokens = 0;
    LinesOfToken* token = nullptr;
    const auto write = [&](std::uint64_t number) {
        token->at = static_cast<std::uint64_t>(putVarint(bytes + token->at, number) - bytes);
    };
    occurrences.drain([&](const Occurrence& occurrence) {
        if (!occurrence.sameToken) {
            const char* in = numbers.next();
            const std::uint64_t numberAfter = takeVarint(in);
            numbers.passed(in);
            const bool newToken = numberAfter == 0;
            token = &lines[newToken ? newTokens++ : static_cast<std::size_t>(numberAfter - 1)];
            // Where the records point to the bytes of a long token.
            if (newToken && occurrence.ownBytes != nullptr) {
                records.longTokens.push_back(std::move(*occurrence.ownBytes));
            }
        }
        token->lines.add(occurrence.line, occurrence.count, write);
    });
    for (LinesOfToken& each : lines) {
        token = &each;
        token->lines.end(write);
    }
    return records;
}

void EntryLines::append(EntryLines&& lines) {
    for (Segment& segment : lines.m_segments) {
        m_segments.push_back(std::move(segment));
    }
    lines.m_segments.clear();
}

void EntryLines::appendMerged(std::vector<EntryLines> parts) {
    std::erase_if(parts, [](const EntryLines& part) { return part.empty(); });
    if (parts.size() == 1) {
        append(std::move(parts.front()));
    } else if (!parts.empty()) {
        m_segments.emplace_back(std::move(parts));
    }
}

// The entries of lines in token order, one at a time: each the record of one
// token, as entryRecordsOf lays it out.
class EntryCursor {
public:
    explicit EntryCursor(const std::vector<EntryLines::Segment>& segments) : m_segments(&segments) {
        enterSegment();
    }
    explicit EntryCursor(const EntryLines::Merged& parts) : m_segments(&noSegments) {
        merge(parts);
    }

    bool atEnd() const { return m_entry.data() == nullptr; }
    std::string_view entry() const { return m_entry; }
    void next() {
        if (!m_merged.empty()) {
            std::pop_heap(m_merged.begin(), m_merged.end(), laterEntry);
            m_merged.back().next();
            if (m_merged.back().atEnd()) {
                m_merged.pop_back();
            } else {
                std::push_heap(m_merged.begin(), m_merged.end(), laterEntry);
            }
            if (!m_merged.empty()) {
                m_entry = m_merged.front().m_entry;
                return;
            }
        } else if (m_in != m_end) {
            takeEntry();
            return;
        }
        enterSegment();
    }

private:
    std::string_view token() const {
        const char* in = m_entry.data();
        return takeRecordToken(in);
    }
    static bool laterEntry(const EntryCursor& a, const EntryCursor& b) {
        return tokenLess(b.token(), a.token());
    }

    // Moves on to the first entry of the next segment that has one.
    void enterSegment() {
        m_entry = {};
        while (m_next < m_segments->size() && atEnd()) {
            const EntryLines::Segment& segment = (*m_segments)[m_next++];
            if (const auto* records = std::get_if<EntryRecords>(&segment)) {
                m_in = records->bytes.data();
                m_end = m_in + records->bytes.size();
                if (m_in != m_end) {
                    takeEntry();
                }
                continue;
            }
            m_in = m_end = nullptr;
            merge(std::get<EntryLines::Merged>(segment));
        }
    }
    void merge(const EntryLines::Merged& parts) {
        for (const EntryLines& part : parts) {
            EntryCursor cursor(part.m_segments);
            if (!cursor.atEnd()) {
                m_merged.push_back(std::move(cursor));
            }
        }
        std::make_heap(m_merged.begin(), m_merged.end(), laterEntry);
        if (!m_merged.empty()) {
            m_entry = m_merged.front().m_entry;
        }
    }
    void takeEntry() {
        const char* in = m_in;
        takeRecordToken(in);
        const auto linesBytes = static_cast<std::size_t>(takeVarint(in));
        m_entry = std::string_view(m_in, static_cast<std::size_t>(in + linesBytes - m_in));
        m_in = in + linesBytes;
    }

    static inline const std::vector<EntryLines::Segment> noSegments;

    const std::vector<EntryLines::Segment>* m_segments;
    std::size_t m_next = 0;
    const char* m_in = nullptr;  // in a segment of records
    const char* m_end = nullptr;
    std::vector<EntryCursor> m_merged;  // in merged parts: a heap, the earliest entry first
    std::string_view m_entry;
};

void EntryLines::forEachRun(const std::function<void(std::string_view)>& write) const {
    for (const Segment& segment : m_segments) {
        if (const auto* records = std::get_if<EntryRecords>(&segment)) {
            write(records->bytes.view());
            continue;
        }
        for (EntryCursor cursor(std::get<Merged>(segment)); !cursor.atEnd(); cursor.next()) {
            write(cursor.entry());
        }
    }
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
    while (end - out >= room) {
        // A token often occurs more than once on a line: its number is
        // copied rather than worked out again.
        if (m_sameLineLeft > 0) {
            const std::size_t each = numberSeparator.size() + lastSize;
            const auto now = std::min<std::uint64_t>(
                m_sameLineLeft, static_cast<std::uint64_t>(end - out - room) / each + 1);
            for (std::uint64_t i = 0; i < now; ++i) {
                out = put(out, numberSeparator);
                std::memcpy(out, last, lastSize);
                out += lastSize;
            }
            m_sameLineLeft -= now;
            continue;
        }
        if (m_in == m_linesEnd) {
            break;
        }
        const std::uint64_t number = takeVarint(m_in);
        if (number % 2 != 0) {
            m_sameLineLeft = number / 2 + 1;
            continue;
        }
        m_line += number != 0 ? number / 2 : takeVarint(m_in);
        out = put(out, numberSeparator);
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
                m_tokenLeft = takeRecordToken(m_in);
                m_stage = Stage::Token;
                [[fallthrough]];
            case Stage::Token: {
                const std::size_t now =
                    std::min(m_tokenLeft.size(), static_cast<std::size_t>(end - out));
                out = put(out, m_tokenLeft.substr(0, now));
                m_tokenLeft.remove_prefix(now);
                if (!m_tokenLeft.empty() || end - out < room) {
                    return written();
                }
                out = put(out, entrySeparator);
                const std::uint64_t linesBytes = takeVarint(m_in);
                m_linesEnd = m_in + linesBytes;
                m_line = takeVarint(m_in);
                out = putFirstLine(out);
                *out++ = ' ';
                m_stage = Stage::Lines;
                [[fallthrough]];
            }
            case Stage::Lines:
                out = putFurtherLines(out, end);
                if (m_in < m_linesEnd || m_sameLineLeft > 0 || end - out < room) {
                    return written();
                }
                out = put(out, lineEnd);
                m_stage = Stage::Start;
        }
    }
}

}  // namespace zel::crossref
