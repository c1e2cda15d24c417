// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's steps from the file's bytes to the listing, in memory.

#include <cstdint>
#include <string>
#include <string_view>

#include "crossref_state.h"
#include "crossreference.h"
#include "listing/listing.h"

namespace zeltest {

inline std::string textOf(const zel::crossref::EntryLines& lines) {
    std::string text;
    lines.writeTo([&](std::string_view piece) { text.append(piece); });
    return text;
}

struct CrossReferenceRun {
    std::string block;    // what CROSSREFERENCE returned
    std::string listing;  // the whole listing file
};

// `sizeWorthSplitting` as in CROSSREFERENCE: lowered, small texts are
// scanned in two parts too.
inline CrossReferenceRun crossReferenceOf(
    std::string_view argument, std::string_view fileBytes,
    std::uint64_t sizeWorthSplitting = zel::crossref::defaultSizeWorthSplitting) {
    using namespace zel::crossref;
    CrossRefState state;
    state.INFILESTRING = argument;
    state.SOURCETEXT = SourceText(fileBytes);
    state.startScan();
    state.SOURCELINES = SourceLines(state.SOURCETEXT.fileBytes());
    state.NUMBEREDTEXT = NumberedText(state.SOURCELINES);
    CrossReferenceRun run;
    const EntryLines RESULT = CROSSREFERENCE(state, sizeWorthSplitting);
    run.block = textOf(RESULT);
    writeListing(state.INFILESTRING, RESULT, state.NUMBEREDTEXT,
                 [&](std::string_view piece) { run.listing.append(piece); });
    return run;
}

}  // namespace zeltest
