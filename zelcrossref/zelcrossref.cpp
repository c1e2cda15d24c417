// SPDX-License-Identifier: GPL-3.0-or-later
// zelcrossref SOURCE: lists every word, number and string of a Zelmar source
// file with the lines on which it occurs, followed by a numbered copy of the
// file, in "crossref-result.txt" beside it; prints the list and opens the file.
#include "console_frame.h"
#include "crossref_state.h"
#include "crossreference.h"
#include "desktop_open.h"
#include "file_io.h"
#include "listing/listing.h"
#include "platform_args.h"
#include "standard_output.h"

namespace {

constexpr zel::ConsoleTexts texts{
    .programName = "zelcrossref",
    .resultFileName = zel::crossref::listingFileName,
    .reportHeading = "Cross-reference:",
    .errorPrefix = "CrossRef:  ",
    .notFoundPrefix = "Crossref: Parameter 1: ",
};

// A run takes up to 3.5 bytes of memory for each byte of its source, on the
// inputs that need the most (bench/zelcrossref/run.py's memory shapes).
constexpr unsigned memoryPerSourceByte = 4;

void crossReferenceProgram(const std::vector<std::string>& arguments) {
    using namespace zel::crossref;
    CrossRefState state;
    state.INFILESTRING = zel::GETPARAMS(texts, arguments);
    state.SOURCETEXT =
        SourceText(zel::readWholeFile(zel::pathFromArgument(state.INFILESTRING),
                                      zel::largestSourceInMemory(memoryPerSourceByte)));
    state.startScan();
    state.SOURCELINES = SourceLines(state.SOURCETEXT.fileBytes());
    state.NUMBEREDTEXT = NumberedText(state.SOURCELINES);
    state.INFOLDER = folderOf(state.INFILESTRING);
    const EntryLines RESULT = CROSSREFERENCE(state);
    // The listing is complete before anything is printed, so a listing that
    // cannot be written leaves standard output untouched.
    const auto listing = state.INFOLDER / listingFileName;
    writeListingFile(listing, state.INFILESTRING, RESULT, state.NUMBEREDTEXT);
    RESULT.writeTo(zel::writeStandardOutput);
    zel::writeStandardOutput(zel::CRLF);
    zel::openWithDesktop(listing);
}

}  // namespace

int main(int argc, char** argv) {
    return zel::runConsoleProgram(
        texts, [&] { crossReferenceProgram(zel::commandLineArguments(argc, argv)); });
}
