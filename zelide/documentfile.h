// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading and writing document files so that a file opened and saved without
// edits comes back byte for byte. Widget-free.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

enum class LineEndStyle { CrLf, Lf, Cr };

// How a document's bytes relate to its file.
struct DocumentFormat {
    bool utf8 = true;            // false: any other bytes, shown as Latin-1, kept as they are
    bool byteOrderMark = false;  // a UTF-8 BOM that is stripped on load and restored on save
    LineEndStyle lineEnds = LineEndStyle::Lf;  // what Enter inserts
};

struct DecodedDocument {
    QByteArray editorBytes;  // the file's bytes without the BOM
    DocumentFormat format;
};

// A new document: UTF-8 without BOM, CR LF on Windows and LF elsewhere.
DocumentFormat newDocumentFormat();

// Splits a file's bytes into what the editor holds and how to write it back.
// The first line end decides the style; a file without one gets the new
// document's style.
DecodedDocument decodeDocumentBytes(const QByteArray& fileBytes);

// Reading and writing return an empty text on success, otherwise the
// system's reason.
QString readDocumentFile(const QString& path, QByteArray& bytes);
// Writes the editor's bytes as `format` says (the inverse of
// decodeDocumentBytes), straight from them without a joined copy. Replaces the
// file atomically: on failure the previous file stays as it was.
QString writeDocumentFile(const QString& path, QByteArrayView editorBytes,
                          const DocumentFormat& format);
