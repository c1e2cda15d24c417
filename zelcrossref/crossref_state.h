// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

#include "listing/numbered_text.h"
#include "scan/token_scanner.h"
#include "source_text.h"
#include "xref_table.h"

namespace zel::crossref {

// Everything one run of the cross-referencer works on: the scanner's state
// (SOURCETEXT, CHARPOS, CURRENTCHAR, ATEND, LINENUM, TOKEN) and the rest.
struct CrossRefState : TokenScanner {
    std::string INFILESTRING;  // the argument, exactly as passed
    SourceLines SOURCELINES;   // over SOURCETEXT's file bytes
    NumberedText NUMBEREDTEXT;
    std::filesystem::path INFOLDER;  // where the listing goes
    XrefTable XREFTABLE;
};

}  // namespace zel::crossref
