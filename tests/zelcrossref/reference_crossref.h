// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A slow, literal cross-referencer to check the real one against: the scanned
// text built byte by byte, a scanner that reads one byte at a time, a sorted
// std::map as the table and a token order written out rule by rule.

#include <string>
#include <string_view>

namespace zelref {

// The rank of a byte in the token order, from the rules as stated.
int tokenRank(unsigned char byte);

// The token order from tokenRank: the first differing byte decides; a token
// that begins the other comes first.
bool tokenLess(std::string_view a, std::string_view b);

// The cross-reference block of a file's bytes.
std::string crossReferenceBlock(std::string_view fileBytes);

// The whole listing for a file's bytes, named by `argument` in its heading.
std::string listing(std::string_view argument, std::string_view fileBytes);

}  // namespace zelref
