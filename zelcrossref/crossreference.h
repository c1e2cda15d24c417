// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "crossref_state.h"

namespace zel::crossref {

// Scans the rest of SOURCETEXT from a started scan into a new XREFTABLE and
// returns the cross-reference block: every entry line in token order, each
// followed by CR LF (empty when the text holds no token). A token counts for
// the line on which it ends; a string left open at the end is not a token.
//
// A text of at least `sizeWorthSplitting` bytes is scanned in parts side by
// side: in halves, and each half of that size in halves again, where a part
// can be split at a line end or a blank outside any string.
constexpr std::uint64_t defaultSizeWorthSplitting = std::uint64_t{4} << 20;
EntryLines CROSSREFERENCE(CrossRefState& state,
                          std::uint64_t sizeWorthSplitting = defaultSizeWorthSplitting);

}  // namespace zel::crossref
