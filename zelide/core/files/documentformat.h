// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a document's text relates to its file. The editor holds the text as
// UTF-8 whatever the file's encoding. Widget-free.

#include <QByteArray>

enum class LineEndStyle { CrLf, Lf, Cr };

struct DocumentFormat {
    bool utf8 = true;            // false: the file is Latin-1, each byte one character
    bool byteOrderMark = false;  // a UTF-8 BOM that is stripped on load and restored on save
    LineEndStyle lineEnds = LineEndStyle::CrLf;  // what Enter inserts
};

struct DecodedDocument {
    QByteArray editorBytes;  // the file's text in UTF-8, without the BOM
    DocumentFormat format;
};

// A new document: UTF-8 without BOM, with the starter program's CR LF.
inline DocumentFormat newDocumentFormat() {
    return {};
}
