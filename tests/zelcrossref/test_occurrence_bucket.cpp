// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "buckets/occurrence_bucket.h"

namespace {

using zel::crossref::Occurrence;
using zel::crossref::OccurrenceBucket;

struct Added {
    std::string token;
    std::uint64_t line;
    std::uint64_t count = 1;
};
using Occurrences = std::vector<std::pair<std::string, std::uint64_t>>;

Occurrences oneByOne(const std::vector<Added>& added) {
    Occurrences occurrences;
    for (const Added& each : added) {
        for (std::uint64_t i = 0; i < each.count; ++i) {
            occurrences.emplace_back(each.token, each.line);
        }
    }
    return occurrences;
}

OccurrenceBucket bucketOf(const std::vector<Added>& added) {
    OccurrenceBucket bucket;
    for (const Added& each : added) {
        bucket.add(each.token, each.line, each.count);
    }
    return bucket;
}

// Every occurrence handed back, one by one; checks that sameToken is true
// only where the token is the one before.
template <class Walk>
Occurrences handedBack(Walk walk) {
    Occurrences occurrences;
    walk([&](const Occurrence& occurrence) {
        EXPECT_GE(occurrence.count, 1u);
        if (occurrence.sameToken) {
            EXPECT_FALSE(occurrences.empty());
            EXPECT_EQ(occurrences.back().first, occurrence.token);
        }
        for (std::uint64_t i = 0; i < occurrence.count; ++i) {
            occurrences.emplace_back(std::string(occurrence.token), occurrence.line);
        }
        return true;
    });
    return occurrences;
}

Occurrences visited(const OccurrenceBucket& bucket) {
    return handedBack([&](auto&& visit) { bucket.visitWhile(visit); });
}

Occurrences drained(OccurrenceBucket& bucket) {
    Occurrences occurrences =
        handedBack([&](auto&& visit) { bucket.drain([&](const Occurrence& o) { visit(o); }); });
    EXPECT_TRUE(bucket.empty());
    return occurrences;
}

struct BucketCase {
    std::string name;
    std::vector<Added> added;
};

void PrintTo(const BucketCase& bucketCase, std::ostream* out) {
    *out << bucketCase.name;
}

class Buckets : public ::testing::TestWithParam<BucketCase> {};

TEST_P(Buckets, HandBackEveryOccurrenceInOrderWhetherVisitedOrDrained) {
    OccurrenceBucket bucket = bucketOf(GetParam().added);
    const Occurrences expected = oneByOne(GetParam().added);
    EXPECT_EQ(visited(bucket), expected);
    EXPECT_EQ(drained(bucket), expected);
}

const std::string longToken = "\"" + std::string(40, 'L') + "\"";
// Tokens at the size from which they are kept in buffers of their own, and below.
const std::string ownBuffer(zel::crossref::longTokenSize, 'o');
const std::string largerOwnBuffer(3 * zel::crossref::longTokenSize, 'O');
const std::string justBelow(zel::crossref::longTokenSize - 1, 'b');

INSTANTIATE_TEST_SUITE_P(
    Table, Buckets,
    ::testing::Values(
        BucketCase{"Empty", {}},
        BucketCase{"SameTokenOnOneLineAndOnLaterLines",
                   {{"a", 1}, {"a", 1}, {"a", 1, 5}, {"a", 2}, {"a", 9}, {"a", 9}}},
        BucketCase{"TokensTakingTurns", {{"a", 1}, {"ab", 1}, {"a", 1}, {"ab", 1}, {"a", 2}}},
        BucketCase{"ATokenThatBeginsTheOneBefore", {{"ab", 3}, {"a", 3}, {"ab", 3}}},
        BucketCase{"SizesAroundTheShortOnes",
                   {{"1234567", 1}, {"12345678", 2}, {longToken, 2}, {"1234567", 40}}},
        BucketCase{"StepsOfEveryWidth",
                   {{"x", 1}, {"x", 4}, {"y", 5}, {"y", 37}, {"x", 300000}, {"x", 1ull << 40}}},
        BucketCase{"StepsTooLargeToShareANumber",
                   {{"x", 1}, {"x", 1ull << 62, 3}, {"y", 18446744073709551615u}}},
        BucketCase{"ALongRunThenAnotherToken", {{"a", 7, 1000000}, {"b", 7}, {"a", 7, 2}}},
        BucketCase{"TokensInBuffersOfTheirOwn",
                   {{ownBuffer, 1},
                    {ownBuffer, 1, 2},
                    {justBelow, 2},
                    {largerOwnBuffer, 2},
                    {ownBuffer, 3},
                    {ownBuffer, 4},
                    {"x", 4},
                    {largerOwnBuffer, 5}}}),
    [](const auto& test) { return test.param.name; });

TEST(BucketsAppended, HandBackTheLaterOccurrencesAfterTheEarlierOnesWithTheirLinesRaised) {
    OccurrenceBucket bucket = bucketOf({{"a", 1}, {"a", 1, 3}});
    bucket.append(bucketOf({{"a", 1, 2}, {"b", 2}}), 10);
    bucket.append(OccurrenceBucket(), 20);
    bucket.append(bucketOf({{"b", 1}, {"b", 1}}), 30);
    const Occurrences expected = oneByOne({{"a", 1, 4}, {"a", 11, 2}, {"b", 12}, {"b", 31, 2}});
    EXPECT_EQ(visited(bucket), expected);
    EXPECT_EQ(drained(bucket), expected);
}

TEST(BucketsDrained, KeepATokenThatComesAgainInLaterBlocks) {
    // Each token is followed by occurrences on further lines that fill many
    // blocks, which are freed as they are read; the token lies in a block
    // before them.
    std::vector<Added> added;
    for (const std::string& token : {longToken, std::string("a"), longToken + "2"}) {
        for (std::uint64_t line = 1; line <= 200000; ++line) {
            added.push_back({token, added.size() + 1});
        }
    }
    OccurrenceBucket bucket = bucketOf(added);
    EXPECT_EQ(drained(bucket), oneByOne(added));
}

TEST(BucketsDrained, HandOnTheBuffersOfLongTokensWhoseBytesStayWhereTheyAre) {
    OccurrenceBucket bucket;
    bucket.add(zel::ByteBuffer(ownBuffer), 1);
    bucket.add(ownBuffer, 2);
    bucket.add("x", 2);
    bucket.add(zel::ByteBuffer(ownBuffer), 2);
    bucket.add(zel::ByteBuffer(largerOwnBuffer), 3, 2);
    bucket.add(largerOwnBuffer, 4);
    std::vector<zel::ByteBuffer> taken;
    Occurrences occurrences;
    bucket.drain([&](const Occurrence& occurrence) {
        EXPECT_EQ(occurrence.ownBytes != nullptr,
                  !occurrence.sameToken && occurrence.token.size() >= ownBuffer.size());
        if (occurrence.ownBytes != nullptr) {
            taken.push_back(std::move(*occurrence.ownBytes));
            EXPECT_EQ(taken.back().data(), occurrence.token.data());
        }
        // Taken or not, the token's bytes are still there.
        for (std::uint64_t i = 0; i < occurrence.count; ++i) {
            occurrences.emplace_back(std::string(occurrence.token), occurrence.line);
        }
    });
    EXPECT_EQ(occurrences, oneByOne({{ownBuffer, 1},
                                     {ownBuffer, 2},
                                     {"x", 2},
                                     {ownBuffer, 2},
                                     {largerOwnBuffer, 3, 2},
                                     {largerOwnBuffer, 4}}));
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[2].view(), largerOwnBuffer);
}

TEST(BucketsVisited, StopWhereTheVisitorSays) {
    const OccurrenceBucket bucket = bucketOf({{"a", 1}, {"b", 1}, {"c", 2}});
    std::vector<std::string> seen;
    EXPECT_FALSE(bucket.visitWhile([&](const Occurrence& occurrence) {
        seen.emplace_back(occurrence.token);
        return occurrence.token != "b";
    }));
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

TEST(BucketsVisited, TakeFarLessThanTheirTokensWhenTheSameTokenComesAgain) {
    // A byte for a token that comes again on a further line, and one more
    // for how often it comes again on that line.
    OccurrenceBucket bucket;
    for (std::uint64_t line = 1; line <= 100000; ++line) {
        for (std::uint64_t again = 0; again <= line % 3; ++again) {
            bucket.add("again", line);
        }
    }
    EXPECT_LE(bucket.byteSize(), 2 * 100000u);
}

}  // namespace
