// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "crossref_state.h"

namespace zel::crossref {

// Scans the rest of SOURCETEXT from a started scan into a new XREFTABLE and
// returns the cross-reference block: every entry line in token order, each
// followed by CR LF (empty when the text holds no token). A token counts for
// the line on which it ends; a string left open at the end is not a token.
EntryLines CROSSREFERENCE(CrossRefState& state);

}  // namespace zel::crossref
