// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstring>
#include <string_view>

namespace zel {

inline constexpr char CtrlZ = '\x1a';

// Whether byte 26 ends the text, as old text-file readers did.
enum class CtrlZRule { EndsText, Ordinary };

// The part of `text` that a reader sees under `rule`.
inline std::string_view visibleText(std::string_view text, CtrlZRule rule) {
    if (rule == CtrlZRule::Ordinary) {
        return text;
    }
    const auto end = text.find(CtrlZ);
    return end == std::string_view::npos ? text : text.substr(0, end);
}

// Calls onLine(line) for every line of `text`, without its line ending. A line
// ends at LF, CR LF or a lone CR; a last line without an ending is still a line;
// an ending at the very end adds no empty line; an empty text has no lines.
template <class OnLine>
void forEachLine(std::string_view text, CtrlZRule rule, OnLine&& onLine) {
    text = visibleText(text, rule);
    const char* p = text.data();
    const char* const end = p + text.size();
    // The next CR and LF are remembered, so each byte is searched once even
    // when one of them is rare or absent.
    const auto next = [end](const char* from, char byte) {
        const void* hit = std::memchr(from, byte, static_cast<std::size_t>(end - from));
        return hit ? static_cast<const char*>(hit) : end;
    };
    const char* nextCr = p;
    const char* nextLf = p;
    bool crSearched = false;
    bool lfSearched = false;
    while (p < end) {
        if (!crSearched || nextCr < p) {
            nextCr = next(p, '\r');
            crSearched = true;
        }
        if (!lfSearched || nextLf < p) {
            nextLf = next(p, '\n');
            lfSearched = true;
        }
        const char* stop = nextCr < nextLf ? nextCr : nextLf;
        onLine(std::string_view(p, static_cast<std::size_t>(stop - p)));
        if (stop == end) {
            return;
        }
        p = stop + 1;
        if (*stop == '\r' && p < end && *p == '\n') {
            ++p;
        }
    }
}

}  // namespace zel
