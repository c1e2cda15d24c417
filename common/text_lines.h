// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstring>
#include <string_view>

namespace zel {

inline constexpr char CtrlZ = '\x1a';

// Whether byte 26 ends the text, as old text-file readers did.
enum class CtrlZRule { EndsText, Ordinary };

// Splits a text that may arrive in pieces into lines, without their endings.
// A line ends at LF, CR LF or a lone CR; a last line without an ending is
// still a line; an ending at the very end adds no empty line; an empty text
// has no lines.
//
// Each line is handed on as it comes, nothing copied or held back:
// lines.part(bytes) for each stretch of it (a line over several pieces
// comes in several stretches, an empty one in none), then lines.end(). So a
// line costs the same whatever its length.
class LineSplitter {
public:
    explicit LineSplitter(CtrlZRule rule) : m_rule(rule) {}

    template <class Lines>
    void feed(std::string_view piece, Lines& lines);
    // Ends a last line that had no ending.
    template <class Lines>
    void finish(Lines& lines);

private:
    CtrlZRule m_rule;
    bool m_ended = false;    // Ctrl-Z was seen
    bool m_afterCr = false;  // the last piece ended with CR: an LF next belongs to it
    bool m_inLine = false;   // a line has begun in an earlier piece and not ended
};

template <class Lines>
void LineSplitter::feed(std::string_view piece, Lines& lines) {
    if (m_ended) {
        return;
    }
    if (m_rule == CtrlZRule::EndsText) {
        if (const auto stop = piece.find(CtrlZ); stop != std::string_view::npos) {
            piece = piece.substr(0, stop);
            m_ended = true;
        }
    }
    if (piece.empty()) {
        return;
    }
    if (m_afterCr && piece.front() == '\n') {
        piece.remove_prefix(1);
    }
    m_afterCr = false;
    const char* p = piece.data();
    const char* const end = p + piece.size();
    // The next CR and LF are remembered, so each byte is searched once even
    // when one of them is rare or absent.
    const auto next = [end](const char* from, char byte) {
        const void* hit = std::memchr(from, byte, static_cast<std::size_t>(end - from));
        return hit ? static_cast<const char*>(hit) : end;
    };
    const char* nextCr = next(p, '\r');
    const char* nextLf = next(p, '\n');
    while (p < end) {
        nextCr = nextCr < p ? next(p, '\r') : nextCr;
        nextLf = nextLf < p ? next(p, '\n') : nextLf;
        const char* stop = nextCr < nextLf ? nextCr : nextLf;
        if (stop > p) {
            lines.part(std::string_view(p, static_cast<std::size_t>(stop - p)));
        }
        if (stop == end) {
            m_inLine = true;
            return;
        }
        lines.end();
        m_inLine = false;
        p = stop + 1;
        if (*stop == '\r') {
            if (p == end) {
                m_afterCr = true;
            } else if (*p == '\n') {
                ++p;
            }
        }
    }
}

template <class Lines>
void LineSplitter::finish(Lines& lines) {
    if (m_inLine) {
        lines.end();
        m_inLine = false;
    }
}

// Every line of a whole text, handed to onLine(line).
template <class OnLine>
void forEachLine(std::string_view text, CtrlZRule rule, OnLine&& onLine) {
    // In a whole text, each line comes in one stretch at most.
    struct WholeLines {
        OnLine& onLine;
        std::string_view line;
        void part(std::string_view stretch) { line = stretch; }
        void end() {
            onLine(line);
            line = {};
        }
    } lines{onLine, {}};
    LineSplitter splitter(rule);
    splitter.feed(text, lines);
    splitter.finish(lines);
}

}  // namespace zel
