// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/search/textfinder.h"

#include <QChar>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/search/utf8text.h"

namespace {

// Searches UTF-8 text for a string by looking for its rarest part, the anchor, and comparing the
// whole string only where the anchor turns up. The constructor picks the anchor from byte counts
// of a sample; findFrom then takes the exact path, with memchr and memcmp, or the folded path,
// which skips eight bytes at a time and compares case keys character by character. The folded path
// steps back from the anchor by its index, so each character before it must be one byte in the
// text. A finder does not change after construction and can serve repeated searches.
char32_t caseKey(char32_t code) {
    return QChar::toCaseFolded(QChar::toUpper(code));
}

// ASCII letters are most of a program: their keys come from a table.
const std::array<char32_t, 128>& asciiKeys() {
    static const std::array<char32_t, 128> keys = [] {
        std::array<char32_t, 128> table{};
        for (char32_t code = 0; code < table.size(); ++code) {
            table[code] = caseKey(code);
        }
        return table;
    }();
    return keys;
}

// Also fills `character`, whose byte length callers use to step to the next character.
char32_t caseKeyAt(QByteArrayView text, qsizetype position, Utf8Character& character) {
    const auto byte = static_cast<unsigned char>(text[position]);
    if (byte < 0x80) {
        character = {byte, 1};
        return asciiKeys()[byte];
    }
    character = utf8CharacterAt(text, position);
    return caseKey(character.code);
}

// ASCII keys that no other character has: a match holds such a character as
// one ASCII byte. (Not i, k and s: the dotless ı, the Kelvin sign and the
// long s have their keys.)
bool isAsciiOnlyKey(char32_t key) {
    // Built once, on the first call, by taking the key of every code point beyond ASCII; a key
    // that one of them shares with an ASCII character is struck out.
    static const std::array<bool, 128> asciiOnly = [] {
        std::array<bool, 128> table;
        table.fill(true);
        for (char32_t code = 0x80; code <= 0x10FFFF; ++code) {
            const char32_t itsKey = caseKey(code);
            if (itsKey < table.size()) {
                table[itsKey] = false;
            }
        }
        return table;
    }();
    return key < asciiOnly.size() && asciiOnly[key];
}

using ByteCounts = std::array<qsizetype, 256>;

// How often each byte occurs in the first part of the sample.
ByteCounts countBytes(QByteArrayView sample) {
    // The counts only steer the choice of anchor, so a short or unrepresentative sample costs
    // speed, not matches. With an empty sample all counts tie and the first byte or character
    // becomes the anchor.
    constexpr qsizetype kSampleBytes = qsizetype{64} * 1024;
    ByteCounts counts{};
    for (const char byte : sample.first(std::min(sample.size(), kSampleBytes))) {
        ++counts[static_cast<unsigned char>(byte)];
    }
    return counts;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
constexpr std::uint64_t kLowBits = 0x0101010101010101ULL;

// Whether one of the word's eight bytes is the byte.
bool holdsByte(std::uint64_t word, unsigned char byte) {
    // The XOR turns a byte that is equal into 0, and subtracting 1 from 0 sets its high bit.
    // Differences of 0x80 and above are masked out by ~differences. Looking for 0x61, a byte 0x61
    // gives 0x00, then 0xFF, and its high bit remains; 0x60 gives 0x01, then 0x00, and none does.
    const std::uint64_t differences = word ^ (kLowBits * byte);
    return ((differences - kLowBits) & ~differences & kHighBits) != 0;
}

}  // namespace

TextFinder::TextFinder(QStringView searchText, bool matchCase, QByteArrayView sample)
    : m_matchCase(matchCase), m_utf8(searchText.toUtf8()) {
    m_units = utf16OffsetOf(m_utf8, m_utf8.size());
    if (m_utf8.isEmpty()) {
        return;
    }
    const ByteCounts counts = countBytes(sample);
    if (matchCase) {
        const auto rarest = std::min_element(m_utf8.begin(), m_utf8.end(), [&](char a, char b) {
            return counts[static_cast<unsigned char>(a)] < counts[static_cast<unsigned char>(b)];
        });
        // With case the anchor is a byte index and may fall inside a multi-byte character;
        // findExact compares bytes, so that does no harm.
        m_anchor = rarest - m_utf8.begin();
        return;
    }
    Utf8Character character{};
    for (qsizetype at = 0; at < m_utf8.size(); at += character.bytes) {
        m_keys.push_back(caseKeyAt(m_utf8, at, character));
    }
    m_anchor = rarestFoldedAnchor(counts);
    setAnchorBytes(m_keys[static_cast<size_t>(m_anchor)]);
}

// The least common of the characters up to the first that may be more than
// one byte in the text.
qsizetype TextFinder::rarestFoldedAnchor(const ByteCounts& counts) const {
    // A key that characters beyond ASCII share is charged with all lead bytes, as the counts do
    // not tell which character follows.
    qsizetype leads = 0;
    for (size_t byte = 0xC0; byte < counts.size(); ++byte) {
        leads += counts[byte];
    }
    const auto occurrences = [&](char32_t key) {
        qsizetype found = isAsciiOnlyKey(key) ? 0 : leads;
        for (size_t byte = 0; byte < 0x80; ++byte) {
            found += asciiKeys()[byte] == key ? counts[byte] : 0;
        }
        return found;
    };
    qsizetype anchor = 0;
    qsizetype fewest = occurrences(m_keys.front());
    // Stops after the first key that may take several bytes, since the byte distance to later ones
    // is not fixed. For "fish" only f and i are candidates: i is shared with the dotless ı, so s
    // and h are never considered.
    for (qsizetype index = 1; index < static_cast<qsizetype>(m_keys.size()) &&
                              isAsciiOnlyKey(m_keys[static_cast<size_t>(index - 1)]);
         ++index) {
        const qsizetype found = occurrences(m_keys[static_cast<size_t>(index)]);
        if (found < fewest) {
            anchor = index;
            fewest = found;
        }
    }
    return anchor;
}

// Fills both forms of the anchor test: the exact table by first byte, and the few bytes
// mayHoldAnchor looks for. Unused places keep kNoAsciiByte, which can at worst stop the skipping
// for nothing, as the table decides afterwards.
void TextFinder::setAnchorBytes(char32_t key) {
    m_anchorAscii.fill(kNoAsciiByte);
    size_t ascii = 0;
    for (unsigned char byte = 0; byte < 0x80; ++byte) {
        m_anchorBytes[byte] = asciiKeys()[byte] == key;
        if (m_anchorBytes[byte] && ascii < m_anchorAscii.size()) {
            m_anchorAscii[ascii++] = byte;
        }
    }
    // Continuation bytes never start a character.
    m_anchorLeads = !isAsciiOnlyKey(key);
    for (unsigned byte = 0xC0; byte < m_anchorBytes.size(); ++byte) {
        m_anchorBytes[byte] = m_anchorLeads;
    }
}

// Eight bytes at a time: whether any of them may start the anchor.
bool TextFinder::mayHoldAnchor(const char* bytes) const {
    // Needs eight readable bytes, which findFolded checks beforehand; memcpy allows any alignment.
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return holdsByte(word, m_anchorAscii[0]) || holdsByte(word, m_anchorAscii[1]) ||
           (m_anchorLeads && (word & kHighBits) != 0);
}

std::optional<TextMatch> TextFinder::findFrom(QByteArrayView text, qsizetype from) const {
    if (m_utf8.isEmpty()) {
        return std::nullopt;
    }
    return m_matchCase ? findExact(text, from) : findFolded(text, from);
}

std::vector<ByteRange> TextFinder::findAllFrom(QByteArrayView text, qsizetype from) const {
    std::vector<ByteRange> found;
    // Going on from the match's end keeps the ranges apart: "aa" in "aaa" gives only bytes 0 to 2.
    // A match is never empty, so the loop ends.
    for (auto match = findFrom(text, from); match; match = findFrom(text, match->bytes.end)) {
        found.push_back(match->bytes);
    }
    return found;
}

// A byte that starts a character never occurs inside another's sequence, so
// equal bytes are the same characters at the same places.
std::optional<TextMatch> TextFinder::findExact(QByteArrayView text, qsizetype from) const {
    const qsizetype lastStart = text.size() - m_utf8.size();
    const char anchor = m_utf8[m_anchor];
    // If the text is shorter than the search text, lastStart is negative and the loop does not
    // run. The memchr length keeps the anchor within the last possible occurrence; an anchor with
    // index 2 found at byte 12 means a start at 10.
    for (qsizetype start = from; start <= lastStart; ++start) {
        const auto* found = static_cast<const char*>(std::memchr(
            text.data() + start + m_anchor, anchor, static_cast<size_t>(lastStart - start + 1)));
        if (found == nullptr) {
            return std::nullopt;
        }
        start = found - text.data() - m_anchor;
        if (std::memcmp(text.data() + start, m_utf8.constData(),
                        static_cast<size_t>(m_utf8.size())) == 0) {
            return TextMatch{{start, start + m_utf8.size()}, m_units};
        }
    }
    return std::nullopt;
}

std::optional<TextMatch> TextFinder::findFolded(QByteArrayView text, qsizetype from) const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    constexpr qsizetype kWord = sizeof(std::uint64_t);
    for (qsizetype at = from + m_anchor; at < text.size(); ++at) {
        // Whole words without a possible anchor are skipped; the last seven bytes or fewer are
        // tested singly. The skip may land exactly on the text's end, hence the second bounds
        // check below.
        while (text.size() - at >= kWord && !mayHoldAnchor(text.data() + at)) {
            at += kWord;
        }
        if (at < text.size() && m_anchorBytes[bytes[at]]) {
            if (auto match = matchFoldedAt(text, at - m_anchor)) {
                return match;
            }
        }
    }
    return std::nullopt;
}

std::optional<TextMatch> TextFinder::matchFoldedAt(QByteArrayView text, qsizetype start) const {
    qsizetype at = start;
    qsizetype units = 0;
    Utf8Character character{};
    for (const char32_t key : m_keys) {
        if (at == text.size() || caseKeyAt(text, at, character) != key) {
            return std::nullopt;
        }
        // Length and units come from the text's own characters, which may differ in size from the
        // search text's: "k" matches the Kelvin sign, giving a range of 3 bytes and 1 unit.
        at += character.bytes;
        units += utf16Units(character.code);
    }
    return TextMatch{{start, at}, units};
}
