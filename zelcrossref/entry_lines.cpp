// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry_lines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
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

// One distinct token with the steps between its lines.
struct Group {
    std::string_view token;
    std::uint64_t begin = 0;  // of its steps in the grouped steps
    std::uint64_t end = 0;
    std::uint64_t line = 0;      // the last line grouped so far
    std::uint64_t textSize = 0;  // of its line numbers and separators in the entry line
};

// Every token's steps, token by token, each token's in file order.
struct GroupedSteps {
    std::vector<Group> groups;  // by token number
    std::unique_ptr<char[]> steps;
};

GroupedSteps groupSteps(const NumberedOccurrences& numbered) {
    GroupedSteps grouped;
    grouped.groups.reserve(static_cast<std::size_t>(numbered.tokens.size()));
    for (const TokenEntry& entry : numbered.tokens.entries()) {
        grouped.groups.push_back({numbered.tokens.tokenOf(entry), entry.stepBytes, 0, 0, 0});
    }
    std::uint64_t begin = 0;
    for (Group& group : grouped.groups) {
        const std::uint64_t size = group.begin;
        group.begin = group.end = begin;
        begin += size;
    }
    // Every byte is written before it is read: the steps need no zeroing.
    grouped.steps = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(begin));
    char* const steps = grouped.steps.get();
    numbered.steps.readBlocksWhile([&](const char* in, const char* end) {
        while (in < end) {
            Group& group = grouped.groups[takeVarint(in)];
            const std::uint64_t step = takeVarint(in);
            group.end = static_cast<std::uint64_t>(putVarint(steps + group.end, step) - steps);
            group.line += step;
            // Each number brings its digits and two more bytes: the blank
            // after the first or ", " before each other.
            group.textSize += decimalDigits(group.line) + 2;
        }
        return true;
    });
    return grouped;
}

std::vector<const Group*> inTokenOrder(const std::vector<Group>& groups) {
    // The weights of a token's first bytes, eight to a word: strings often
    // share their first sixteen bytes, and comparing a third word is far
    // cheaper than going back to their bytes.
    struct Keyed {
        std::array<std::uint64_t, 3> prefix;
        const Group* group;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(groups.size());
    for (const Group& group : groups) {
        keyed.push_back({{tokenOrderPrefix(group.token), tokenOrderPrefix(group.token, 8),
                          tokenOrderPrefix(group.token, 16)},
                         &group});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.prefix != b.prefix) {
            return a.prefix < b.prefix;
        }
        return tokenLess(a.group->token, b.group->token);
    });
    std::vector<const Group*> order;
    order.reserve(keyed.size());
    for (const Keyed& entry : keyed) {
        order.push_back(entry.group);
    }
    return order;
}

std::size_t entryLineSize(const Group& group) {
    // The blank after the first number is counted in textSize.
    return group.token.size() + entrySeparator.size() + group.textSize - 2 + 1 + lineEnd.size();
}

char* writeEntryLine(const Group& group, const char* steps, char* out) {
    out = put(out, group.token);
    out = put(out, entrySeparator);
    const char* in = steps + group.begin;
    const char* const end = steps + group.end;
    std::uint64_t line = takeVarint(in);
    char* lineText = out;
    out = putDecimal(out, line);
    std::string_view lastNumber(lineText, static_cast<std::size_t>(out - lineText));
    *out++ = ' ';
    while (in < end) {
        const std::uint64_t step = takeVarint(in);
        out = put(out, numberSeparator);
        // A token often occurs more than once on a line: its number is
        // copied rather than worked out again.
        if (step == 0) {
            out = put(out, lastNumber);
            continue;
        }
        line += step;
        lineText = out;
        out = putDecimal(out, line);
        lastNumber = std::string_view(lineText, static_cast<std::size_t>(out - lineText));
    }
    return put(out, lineEnd);
}

}  // namespace

std::optional<ByteBuffer> entryLinesOf(const OccurrenceBucket& occurrences,
                                       std::uint64_t maxTokens) {
    NumberedOccurrences numbered;
    if (!numberOccurrences(occurrences, maxTokens, numbered)) {
        return std::nullopt;
    }
    const GroupedSteps grouped = groupSteps(numbered);
    std::size_t size = 0;
    for (const Group& group : grouped.groups) {
        size += entryLineSize(group);
    }
    ByteBuffer lines(size);
    char* out = lines.data();
    for (const Group* group : inTokenOrder(grouped.groups)) {
        out = writeEntryLine(*group, grouped.steps.get(), out);
    }
    return lines;
}

}  // namespace zel::crossref
