// SPDX-License-Identifier: GPL-3.0-or-later
#include "xref_table.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

#include "entries/entry_lines.h"
#include "entries/token_order.h"
#include "entries/token_table.h"
#include "side_by_side.h"

namespace zel::crossref {
namespace {

// A bucket with more distinct tokens than this is split: the split costs
// one pass over the bucket, which pays for itself once a bucket's tokens no
// longer fit the caches, and keeps the token table from taking many times
// the tokens' own size. One less than a power of two: a bucket found to have
// too many has filled its token table to half, and it fails before the
// table doubles once more only to be thrown away.
constexpr std::uint64_t splitTokens = (std::uint64_t{1} << 15) - 1;
constexpr auto anyNumber = std::numeric_limits<std::uint64_t>::max();

// First by the tokens' first byte that is not the same in all, at most
// byteSplits times in a row: the parts follow one another in token order. A
// split that leaves nearly all in one part has only peeled off a few odd
// tokens and brought the rest no nearer to fitting; up to bytePeels of those
// are not counted, so a few odd tokens cannot force what follows. Tokens that
// still share their first bytes in large numbers, or that many odd ones keep
// from being split further, are then split by their hash, eight bits at a
// time, above the bits a token table takes for its slots and below those it
// takes for its tags; those parts are merged as they are written, which costs
// far more than a split by bytes.
constexpr int byteSplits = 3;
constexpr int bytePeels = 16;
constexpr int hashSplits = 4;
constexpr unsigned firstHashBit = 16;

struct SplitsLeft {
    int bytes = byteSplits;
    int peels = bytePeels;
    int hashes = hashSplits;
};

// Whether the largest of `parts` holds nearly all of their occurrences.
bool onePartKeepsNearlyAll(const std::vector<OccurrenceBucket>& parts) {
    std::uint64_t total = 0;
    std::uint64_t largest = 0;
    for (const OccurrenceBucket& part : parts) {
        const std::uint64_t size = part.byteSize();
        total += size;
        largest = std::max(largest, size);
    }
    return largest > total / 8 * 7;
}

// Below this many bytes of occurrences, starting threads costs more than it saves.
constexpr std::uint64_t sizeWorthThreads = std::uint64_t{4} << 20;

// How many first bytes all tokens in `bucket` share, knowing they share `known`.
std::size_t sharedBeginning(const OccurrenceBucket& bucket, std::size_t known) {
    std::string_view first;
    std::size_t shared = std::numeric_limits<std::size_t>::max();
    bucket.visitWhile([&](const Occurrence& occurrence) {
        if (occurrence.sameToken) {
            return true;
        }
        const std::string_view token = occurrence.token;
        if (first.empty()) {
            first = token;
            shared = token.size();
            return true;
        }
        std::size_t same = known;
        const std::size_t most = std::min(shared, token.size());
        while (same < most && token[same] == first[same]) {
            ++same;
        }
        shared = same;
        return shared > known;
    });
    return shared;
}

// Moves the occurrences of `bucket` into parts[partOf(token)], in order.
template <class PartOf>
void splitInto(OccurrenceBucket& bucket, std::vector<OccurrenceBucket>& parts, PartOf partOf) {
    std::size_t part = 0;
    bucket.drain([&](const Occurrence& occurrence) {
        if (!occurrence.sameToken) {
            part = partOf(occurrence.token);
        }
        if (occurrence.ownBytes != nullptr) {
            parts[part].add(std::move(*occurrence.ownBytes), occurrence.line, occurrence.count);
        } else {
            parts[part].add(occurrence.token, occurrence.line, occurrence.count);
        }
    });
}

// Appends the entry lines of the occurrences in `bucket`, whose tokens all
// share their first `depth` bytes.
void appendEntryLines(OccurrenceBucket bucket, std::size_t depth, SplitsLeft left,
                      EntryLines& lines) {
    if (bucket.empty()) {
        return;
    }
    const bool lastSplit = left.bytes == 0 && left.hashes == 0;
    if (auto few = entryRecordsOf(bucket, lastSplit ? anyNumber : splitTokens)) {
        lines.append(std::move(*few));
        return;
    }
    std::vector<OccurrenceBucket> parts(256);
    if (left.bytes > 0) {
        depth = sharedBeginning(bucket, depth);
        // The token that is just those bytes comes before all that go on, and
        // is the only one in its part.
        constexpr std::size_t endsHere = 256;
        parts.emplace_back();
        splitInto(bucket, parts, [&](std::string_view token) {
            return token.size() == depth ? endsHere : std::size_t{tokenWeight(token[depth])};
        });
        if (!parts[endsHere].empty()) {
            lines.append(*entryRecordsOf(parts[endsHere], anyNumber));
        }
        parts.pop_back();
        if (left.peels > 0 && onePartKeepsNearlyAll(parts)) {
            --left.peels;
        } else {
            --left.bytes;
        }
        for (OccurrenceBucket& part : parts) {
            appendEntryLines(std::move(part), depth + 1, left, lines);
        }
        return;
    }
    const unsigned shift = firstHashBit + 8 * static_cast<unsigned>(hashSplits - left.hashes);
    --left.hashes;
    splitInto(bucket, parts,
              [&](std::string_view token) { return (tokenHash(token) >> shift) & 0xff; });
    std::vector<EntryLines> merged(parts.size());
    for (std::size_t part = 0; part < parts.size(); ++part) {
        appendEntryLines(std::move(parts[part]), depth, left, merged[part]);
    }
    lines.appendMerged(std::move(merged));
}

}  // namespace

EntryLines XrefTable::takeEntryLines() {
    std::array<EntryLines, 256> linesByBucket;
    // The largest buckets first, so that no thread is left with a large one
    // while the others have run out of work.
    std::array<std::uint64_t, 256> sizes;
    std::array<std::size_t, 256> largestFirst;
    for (std::size_t bucket = 0; bucket < m_buckets.size(); ++bucket) {
        sizes[bucket] = m_buckets[bucket].byteSize();
        largestFirst[bucket] = bucket;
    }
    std::stable_sort(largestFirst.begin(), largestFirst.end(),
                     [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
    std::atomic<std::size_t> next = 0;
    const auto work = [&](unsigned) {
        for (std::size_t at; (at = next++) < largestFirst.size();) {
            const std::size_t bucket = largestFirst[at];
            appendEntryLines(std::exchange(m_buckets[bucket], OccurrenceBucket()), 1, SplitsLeft{},
                             linesByBucket[bucket]);
        }
    };
    std::uint64_t size = 0;
    for (const std::uint64_t bucketSize : sizes) {
        size += bucketSize;
    }
    zel::runSideBySide(work, size < sizeWorthThreads
                                 ? 1u
                                 : std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    EntryLines lines;
    for (EntryLines& bucketLines : linesByBucket) {
        lines.append(std::move(bucketLines));
    }
    return lines;
}

}  // namespace zel::crossref
