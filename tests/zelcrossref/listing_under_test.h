// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's steps from the file's bytes to the listing, in memory.

#include <string>
#include <string_view>

#include "crossref_state.h"
#include "crossreference.h"
#include "listing.h"

namespace zeltest {

struct CrossReferenceRun {
    std::string block;    // what CROSSREFERENCE returned
    std::string listing;  // the whole listing file
};

inline CrossReferenceRun crossReferenceOf(std::string_view argument, std::string fileBytes) {
    using namespace zel::crossref;
    CrossRefState state;
    state.INFILESTRING = argument;
    state.SOURCETEXT = SourceText(std::move(fileBytes));
    state.startScan();
    state.SOURCELINES = SourceLines(state.SOURCETEXT.fileBytes());
    state.NUMBEREDTEXT = NumberedText(state.SOURCELINES);
    CrossReferenceRun run;
    run.block = CROSSREFERENCE(state);
    writeListing(state.INFILESTRING, run.block, state.NUMBEREDTEXT,
                 [&](std::string_view piece) { run.listing.append(piece); });
    return run;
}

}  // namespace zeltest
