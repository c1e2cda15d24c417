// SPDX-License-Identifier: GPL-3.0-or-later
#include "entries/token_order.h"

#include <algorithm>

namespace zel::crossref {

bool tokenLess(std::string_view a, std::string_view b) {
    // The weights are a bijection, so the first differing byte is the first
    // differing weight.
    const auto [inA, inB] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (inB == b.end()) {
        return false;
    }
    if (inA == a.end()) {
        return true;
    }
    return tokenWeight(*inA) < tokenWeight(*inB);
}

std::uint64_t tokenOrderPrefix(std::string_view token, std::size_t from) {
    std::uint64_t prefix = 0;
    for (std::size_t i = from; i < from + 8; ++i) {
        prefix = (prefix << 8) | (i < token.size() ? tokenWeight(token[i]) : 0u);
    }
    return prefix;
}

}  // namespace zel::crossref
