// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Document files of every kind that must come back byte for byte, shared by
// the document-file and editor tests.

#include <QByteArray>
#include <ostream>
#include <vector>

#include "core/files/documentfile.h"

struct DecodeCase {
    const char* name;
    QByteArray fileBytes;
    bool utf8;
    bool byteOrderMark;
    LineEndStyle lineEnds;
};

inline std::ostream& operator<<(std::ostream& out, const DecodeCase& decodeCase) {
    return out << decodeCase.name;
}

inline const QByteArray kBom("\xEF\xBB\xBF");

inline QByteArray everyByte() {
    QByteArray bytes;
    for (int byte = 0; byte < 256; ++byte) {
        bytes.append(static_cast<char>(byte));
    }
    return bytes;
}

inline std::vector<DecodeCase> decodeCases() {
    const LineEndStyle newStyle = newDocumentFormat().lineEnds;
    return {
        {"Empty", QByteArray(), true, false, newStyle},
        {"Utf8Lf", "print \"h\xC3\xA9\"\nend\n", true, false, LineEndStyle::Lf},
        {"Utf8BomCrLf", kBom + "a\r\nb\r\n", true, true, LineEndStyle::CrLf},
        {"BomOnly", kBom, true, true, newStyle},
        {"LoneCr", "a\rb\rc", true, false, LineEndStyle::Cr},
        {"CrAtVeryEnd", "abc\r", true, false, LineEndStyle::Cr},
        {"MixedFirstDecides", "a\nb\r\nc\rd", true, false, LineEndStyle::Lf},
        {"MixedCrLfFirst", "a\r\nb\nc\r", true, false, LineEndStyle::CrLf},
        {"NoFinalLineEnd", "x = 1\ny = 2", true, false, LineEndStyle::Lf},
        {"NoLineEnd", "single", true, false, newStyle},
        {"NulBytes", QByteArray("a\0b\nc\0", 6), true, false, LineEndStyle::Lf},
        {"Latin1", "caf\xE9\r\n\xFF\xFE", false, false, LineEndStyle::CrLf},
        {"BomThenLatin1", kBom + "caf\xE9\n", false, false, LineEndStyle::Lf},
        {"TruncatedUtf8", "abc\xC3", false, false, newStyle},
        {"Utf8WithAStrayByte", "h\xC3\xA9 \xFF\n", false, false, LineEndStyle::Lf},
        {"NulAndLatin1", QByteArray("\0\xE9\0\r\n", 5), false, false, LineEndStyle::CrLf},
        {"EveryByte", everyByte(), false, false, LineEndStyle::Lf},
    };
}
