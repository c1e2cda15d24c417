// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Characters of a UTF-8 text and their offsets. Widget-free.
//
// An offset counts UTF-16 code units from the start of the text, as QString
// indices and the editor's selection positions do: a character beyond the
// Basic Multilingual Plane counts two, every other character one. A byte
// that starts no well-formed sequence is one character of its own
// (U+FFFD), as the editor shows it.

#include <QByteArrayView>

struct Utf8Character {
    char32_t code;
    qsizetype bytes;  // 1 to 4
};

// The character whose sequence starts at the position (before the text's end).
Utf8Character utf8CharacterAt(QByteArrayView text, qsizetype position);

// How many UTF-16 code units the character counts.
inline qsizetype utf16Units(char32_t code) {
    return code > 0xFFFF ? 2 : 1;
}

// The offset of a byte position that starts a character (or ends the text).
qsizetype utf16OffsetOf(QByteArrayView text, qsizetype position);

struct Utf8Place {
    qsizetype position;  // in bytes
    qsizetype offset;
};

// Where the character at the offset starts; the text's end for an offset at
// or past it. An offset inside a character beyond the Basic Multilingual
// Plane is taken to be the character after it.
Utf8Place utf8PlaceOf(QByteArrayView text, qsizetype offset);
