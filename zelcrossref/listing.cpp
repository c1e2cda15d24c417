// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing.h"

#include <system_error>

#include "chunked_output.h"
#include "file_io.h"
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
    // Renaming onto an existing file makes some file systems (ext4 by
    // default) write the new file out to disk before the rename returns,
    // which costs more than all the rest of the writing; renaming onto no
    // file does not. A listing that is in the way and cannot be removed
    // makes the rename fail as before.
    std::error_code notRemoved;
    std::filesystem::remove(file, notRemoved);
    writer.commit();
}

}  // namespace zel::crossref
