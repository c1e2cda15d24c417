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

// The inverse of decodeDocumentBytes.
QByteArray encodeDocumentBytes(QByteArrayView editorBytes, const DocumentFormat& format);
// The same; without a BOM the result shares the bytes instead of copying them.
QByteArray encodeDocumentBytes(const QByteArray& editorBytes, const DocumentFormat& format);

// Both return an empty text on success, otherwise the system's reason.
QString readDocumentFile(const QString& path, QByteArray& bytes);
// Replaces the file atomically: on failure the previous file stays as it was.
QString writeDocumentFile(const QString& path, QByteArrayView bytes);
