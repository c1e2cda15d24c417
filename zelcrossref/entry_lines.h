// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "byte_buffer.h"
#include "occurrence_bucket.h"

namespace zel::crossref {

// The entry lines of the tokens in `occurrences`, in token order, each
// followed by CR LF; nothing when they hold more than `maxTokens` distinct
// tokens. An entry line is the token, "  :  ", the number of the first line it
// occurs on and a blank, then ", " and the number of each further occurrence:
// 'a  :  2 , 3, 3'.
std::optional<ByteBuffer> entryLinesOf(const OccurrenceBucket& occurrences,
                                       std::uint64_t maxTokens);

}  // namespace zel::crossref
