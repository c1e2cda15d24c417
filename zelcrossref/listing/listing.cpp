// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/listing.h"

#include "file_io.h"
#include "listing/chunked_output.h"
#include "platform_args.h"

namespace zel::crossref {

std::filesystem::path folderOf(std::string_view INFILESTRING) {
    auto folder = pathFromArgument(INFILESTRING).parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

void writeListingFile(const std::filesystem::path& file, std::string_view INFILESTRING,
                      const EntryLines& RESULT, const NumberedText& NUMBEREDTEXT) {
    AtomicFileWriter writer(file);
    ChunkedOutput out([&](std::string_view chunk) { writer.write(chunk); });
    writeListing(INFILESTRING, RESULT, NUMBEREDTEXT, out);
    out.flush();
    // Renamed over the earlier listing, which some file systems (ext4 by
    // default) make wait until the new one is on its way to the disk: the
    // price of never being left without a listing.
    writer.commit();
}

}  // namespace zel::crossref
