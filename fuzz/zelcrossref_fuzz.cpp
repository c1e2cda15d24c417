// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a source file: the listing, from a scan in one piece and from
// one in two parts, must equal the literal reference's,
// and the token order must be a total order that agrees with the reference's
// on pieces of the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "listing_under_test.h"
#include "reference_crossref.h"
#include "token_order.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void checkOrderOfPieces(std::string_view bytes) {
    using zel::crossref::tokenLess;
    using zel::crossref::tokenOrderPrefix;
    const std::size_t third = bytes.size() / 3;
    const std::string_view pieces[] = {bytes.substr(0, third), bytes.substr(third, third),
                                       bytes.substr(2 * third)};
    for (const auto a : pieces) {
        check(!tokenLess(a, a));
        for (const auto b : pieces) {
            const bool less = tokenLess(a, b);
            check(less == zelref::tokenLess(a, b));
            check(less + tokenLess(b, a) == (a != b ? 1 : 0));
            const auto keyA = std::pair(tokenOrderPrefix(a), tokenOrderPrefix(a, 8));
            const auto keyB = std::pair(tokenOrderPrefix(b), tokenOrderPrefix(b, 8));
            check(!(keyA < keyB) || less);
            for (const auto c : pieces) {
                check(!(less && tokenLess(b, c)) || tokenLess(a, c));
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string expected = zelref::listing("f.zel", bytes);
    check(zeltest::crossReferenceOf("f.zel", bytes).listing == expected);
    // Scanned in two parts side by side, as large files are.
    check(zeltest::crossReferenceOf("f.zel", bytes, 0).listing == expected);
    checkOrderOfPieces(bytes);
    return 0;
}
