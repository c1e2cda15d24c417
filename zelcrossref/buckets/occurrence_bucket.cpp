// SPDX-License-Identifier: GPL-3.0-or-later
#include "buckets/occurrence_bucket.h"

// What is seldom needed, kept out of the way of adding the usual occurrence.

namespace zel::crossref {

void OccurrenceBucket::addLong(ByteBuffer&& token, std::uint64_t key, std::uint64_t line,
                               std::uint64_t count) {
    std::uint64_t step = 0;
    char* out = beginRecord(line, 0, step);
    out = putVarint(out, step * shortSizes << kindBits | Kind::Copy);
    out = putVarint(putVarint(out, token.size()), m_batch.longTokens.size());
    m_batch.records.commit(out);
    m_lastToken = token.view();
    m_lastKey = key;
    m_batch.longTokens.push_back(std::move(token));
    m_run = count - 1;
}

char* OccurrenceBucket::putJump(char* out, std::uint64_t& step) {
    out = putVarint(putVarint(out, Kind::Jump), step);
    step = 0;
    return out;
}

void OccurrenceBucket::writeRun() {
    m_batch.records.commit(
        putVarint(m_batch.records.reserve(maxVarintSize), m_run << kindBits | Kind::Run));
    m_run = 0;
}

}  // namespace zel::crossref
