// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/search/utf8text.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

bool isContinuationByte(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the sequence a lead byte starts; 0 when it starts none.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead < 0xC2) {
        return 0;
    }
    if (lead < 0xE0) {
        return 2;
    }
    return lead < 0xF0 ? 3 : (lead < 0xF5 ? 4 : 0);
}

// The second byte's range excludes overlong forms, surrogates and code
// points beyond Unicode.
bool isValidSecondByte(unsigned char lead, unsigned char second) {
    switch (lead) {
        case 0xE0:
            return second >= 0xA0 && second <= 0xBF;
        case 0xED:
            return second >= 0x80 && second <= 0x9F;
        case 0xF0:
            return second >= 0x90 && second <= 0xBF;
        case 0xF4:
            return second >= 0x80 && second <= 0x8F;
        default:
            return isContinuationByte(second);
    }
}

// Programs are mostly ASCII: a block of such bytes is counted at once.
constexpr qsizetype kBlockBytes = 4 * sizeof(std::uint64_t);

// True when the block of bytes from the position are all ASCII.
bool isAsciiBlock(const char* bytes) {
    std::array<std::uint64_t, 4> words;
    std::memcpy(words.data(), bytes, kBlockBytes);
    return ((words[0] | words[1] | words[2] | words[3]) & kHighBits) == 0;
}

// Walks over the text's characters from its start as far as both limits allow.
Utf8Place walk(QByteArrayView text, qsizetype positionLimit, qsizetype offsetLimit) {
    Utf8Place place{0, 0};
    while (place.position < positionLimit && place.offset < offsetLimit) {
        if (positionLimit - place.position >= kBlockBytes &&
            offsetLimit - place.offset >= kBlockBytes &&
            isAsciiBlock(text.data() + place.position)) {
            place.position += kBlockBytes;
            place.offset += kBlockBytes;
            continue;
        }
        const Utf8Character character = utf8CharacterAt(text, place.position);
        place.position += character.bytes;
        place.offset += utf16Units(character.code);
    }
    return place;
}

}  // namespace

Utf8Character utf8CharacterAt(QByteArrayView text, qsizetype position) {
    const auto lead = static_cast<unsigned char>(text[position]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    const int length = sequenceLength(lead);
    if (length == 0 || position + length > text.size() ||
        !isValidSecondByte(lead, static_cast<unsigned char>(text[position + 1]))) {
        return {kReplacementCharacter, 1};
    }
    auto code = static_cast<char32_t>(lead & (0x7F >> length));
    for (int index = 1; index < length; ++index) {
        const auto byte = static_cast<unsigned char>(text[position + index]);
        if (!isContinuationByte(byte)) {
            return {kReplacementCharacter, 1};
        }
        code = (code << 6) | static_cast<char32_t>(byte & 0x3F);
    }
    return {code, length};
}

qsizetype utf16OffsetOf(QByteArrayView text, qsizetype position) {
    return walk(text, position, std::numeric_limits<qsizetype>::max()).offset;
}

Utf8Place utf8PlaceOf(QByteArrayView text, qsizetype offset) {
    return walk(text, text.size(), offset);
}
