// SPDX-License-Identifier: GPL-3.0-or-later
#include "crossreference.h"

namespace zel::crossref {

EntryLines CROSSREFERENCE(CrossRefState& state) {
    state.XREFTABLE = XrefTable();
    state.LINENUM = 1;
    state.GETTOKEN();
    while (!state.ATEND) {
        state.XREFTABLE.record(state.TOKEN, static_cast<std::uint64_t>(state.LINENUM));
        state.GETTOKEN();
    }
    return state.XREFTABLE.takeEntryLines();
}

}  // namespace zel::crossref
