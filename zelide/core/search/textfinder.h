// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Finding a search text in a UTF-8 text, forward, as any substring.
// Widget-free.
//
// Ignoring case, characters are compared one by one through their simple
// (one-to-one) case mappings: two characters match when their capitals fold
// to the same letter. So a match always has as many characters as the search
// text and selects exactly the characters that matched. A letter whose
// capital is two letters (ß, ﬁ) matches only its own forms (ß and ẞ), never
// those two letters; the dotless ı matches i and I, as its capital is I,
// while the dotted İ matches only itself.

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>
#include <array>
#include <optional>
#include <vector>

#include "core/search/byterange.h"

struct TextMatch {
    ByteRange bytes;
    qsizetype units = 0;  // UTF-16 code units of the matched characters
};

class TextFinder {
public:
    // The sample, the start of the text to be searched, shows which of the
    // search text's bytes are rare there: the search looks for them first.
    TextFinder(QStringView searchText, bool matchCase, QByteArrayView sample = {});

    // The first occurrence that starts at or after the position, which
    // starts a character; nothing for an empty search text.
    std::optional<TextMatch> findFrom(QByteArrayView text, qsizetype from) const;
    // Every occurrence from the position on, left to right, each search
    // going on after the occurrence before.
    std::vector<ByteRange> findAllFrom(QByteArrayView text, qsizetype from) const;

private:
    std::optional<TextMatch> findExact(QByteArrayView text, qsizetype from) const;
    std::optional<TextMatch> findFolded(QByteArrayView text, qsizetype from) const;
    std::optional<TextMatch> matchFoldedAt(QByteArrayView text, qsizetype start) const;
    qsizetype rarestFoldedAnchor(const std::array<qsizetype, 256>& counts) const;
    void setAnchorBytes(char32_t key);
    bool mayHoldAnchor(const char* bytes) const;

    bool m_matchCase;
    QByteArray m_utf8;
    qsizetype m_units = 0;
    std::vector<char32_t> m_keys;  // the folded characters, when case does not matter
    // The search looks for the search text's rarest byte (with case) or
    // character (ignoring case) first: its index, and the bytes that may
    // start it in the text. Every character before it is one byte in a match.
    qsizetype m_anchor = 0;
    std::array<bool, 256> m_anchorBytes{};
    // The same as at most two ASCII bytes, and whether any lead byte beyond
    // ASCII may start it.
    static constexpr unsigned char kNoAsciiByte = 0x80;
    std::array<unsigned char, 2> m_anchorAscii{};
    bool m_anchorLeads = false;
};
