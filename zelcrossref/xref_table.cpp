// SPDX-License-Identifier: GPL-3.0-or-later
#include "xref_table.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

#include "token_order.h"
#include "varint.h"

namespace zel::crossref {
namespace {

constexpr std::string_view entrySeparator = "  :  ";
constexpr std::string_view numberSeparator = ", ";
constexpr std::string_view lineEnd = "\r\n";
constexpr std::size_t prefetchDistance = 8;

void prefetchLine(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

std::size_t decimalDigits(std::uint64_t value) {
    std::size_t digits = 1;
    for (; value >= 10; value /= 10) {
        ++digits;
    }
    return digits;
}

char* put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// One distinct token with its occurrences, once they are grouped.
struct Group {
    std::string_view token;
    std::uint64_t begin = 0;  // of its encoded line steps in the grouped steps
    std::uint64_t end = 0;
    std::uint64_t line = 0;      // the last line grouped so far
    std::uint64_t textSize = 0;  // of its line numbers and separators in the entry line
};

// Every token's line steps, token by token, each token's in file order.
struct GroupedSteps {
    std::vector<Group> groups;  // by token number
    std::string steps;
};

GroupedSteps groupSteps(const TokenTable& tokens, const OccurrenceLog& log) {
    GroupedSteps grouped;
    grouped.groups.resize(static_cast<std::size_t>(tokens.size()));
    tokens.forEach([&](const TokenEntry& entry) {
        grouped.groups[entry.number] = {tokens.tokenOf(entry), entry.stepBytes, 0, 0, 0};
    });
    std::uint64_t begin = 0;
    for (Group& group : grouped.groups) {
        const std::uint64_t size = group.begin;
        group.begin = group.end = begin;
        begin += size;
    }
    grouped.steps.resize(begin);
    char* const steps = grouped.steps.data();
    log.forEach([&](std::uint64_t number, std::uint64_t step) {
        Group& group = grouped.groups[number];
        group.end = static_cast<std::uint64_t>(putVarint(steps + group.end, step) - steps);
        group.line += step;
        // Each number brings its digits and two more bytes: the blank after
        // the first or ", " before each other.
        group.textSize += decimalDigits(group.line) + 2;
    });
    return grouped;
}

std::vector<const Group*> inTokenOrder(const std::vector<Group>& groups) {
    struct Keyed {
        std::uint64_t prefix;
        std::uint64_t more;
        const Group* group;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(groups.size());
    for (const Group& group : groups) {
        keyed.push_back({tokenOrderPrefix(group.token), tokenOrderPrefix(group.token, 8), &group});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.prefix != b.prefix) {
            return a.prefix < b.prefix;
        }
        if (a.more != b.more) {
            return a.more < b.more;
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

char* writeEntryLine(const Group& group, const std::string& steps, char* out) {
    out = put(out, group.token);
    out = put(out, entrySeparator);
    const char* in = steps.data() + group.begin;
    const char* const end = steps.data() + group.end;
    std::uint64_t line = takeVarint(in);
    out = std::to_chars(out, out + 20, line).ptr;
    *out++ = ' ';
    while (in < end) {
        line += takeVarint(in);
        out = put(out, numberSeparator);
        out = std::to_chars(out, out + 20, line).ptr;
    }
    return put(out, lineEnd);
}

}  // namespace

void XrefTable::record(std::string_view token, std::uint64_t line) {
    const std::uint64_t hash = TokenTable::hashOf(token);
    m_tokens.prefetch(hash);
    Pending& slot = m_pending[m_recorded % lookupDistance];
    if (m_recorded >= lookupDistance) {
        lookUp(slot);
    }
    slot = {token, hash, line};
    ++m_recorded;
}

void XrefTable::lookUp(const Pending& occurrence) {
    TokenEntry& entry = m_tokens.entryFor(occurrence.token, occurrence.hash);
    const std::uint64_t step = occurrence.line - entry.lastLine;
    entry.lastLine = occurrence.line;
    entry.stepBytes += varintSize(step);
    m_log.add(entry.number, step);
    ++m_lookedUp;
}

void XrefTable::lookUpPending() {
    while (m_lookedUp < m_recorded) {
        lookUp(m_pending[m_lookedUp % lookupDistance]);
    }
}

std::string XrefTable::takeEntryLines() {
    lookUpPending();
    const GroupedSteps grouped = groupSteps(m_tokens, m_log);
    m_log = OccurrenceLog();
    const auto order = inTokenOrder(grouped.groups);

    std::size_t size = 0;
    for (const Group& group : grouped.groups) {
        size += entryLineSize(group);
    }
    std::string RESULT(size, '\0');
    char* out = RESULT.data();
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i + prefetchDistance < order.size()) {
            const Group& later = *order[i + prefetchDistance];
            prefetchLine(later.token.data());
            prefetchLine(grouped.steps.data() + later.begin);
        }
        out = writeEntryLine(*order[i], grouped.steps, out);
    }
    *this = XrefTable();
    return RESULT;
}

}  // namespace zel::crossref
