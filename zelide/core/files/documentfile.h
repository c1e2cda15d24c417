// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading and writing document files so that a file opened and saved without
// edits comes back byte for byte. Widget-free.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "core/files/documentformat.h"

// Splits a file's bytes into what the editor holds and how to write it back.
// A file that is not valid UTF-8 is read as Latin-1. The first line end
// decides the style; a file without one gets the new document's style.
// Bytes moved in become the text itself where they can (UTF-8), so that a
// large file is not held twice.
DecodedDocument decodeDocumentBytes(QByteArray fileBytes);

// True when the format's encoding can hold every character of the editor's text.
bool encodingHolds(const DocumentFormat& format, QByteArrayView editorBytes);

// Writes the editor's text as `format` says (the inverse of
// decodeDocumentBytes), without a second copy of a large text; a character
// the encoding cannot hold is never replaced by another: nothing is written.
// Replaces the file atomically: on failure the previous file stays as it was.
// Empty on success, otherwise the system's reason.
QString writeDocumentFile(const QString& path, QByteArrayView editorBytes,
                          const DocumentFormat& format);
