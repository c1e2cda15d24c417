// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The source editor: a QsciScintilla with the program's fixed settings, the
// five-part gutter, change marks, the key table and byte-exact document I/O.

#include <Qsci/qsciscintilla.h>

#include "documentfile.h"

class SourceEditor : public QsciScintilla {
    Q_OBJECT

public:
    explicit SourceEditor(QWidget* parent = nullptr);

    // Replaces the whole text with a document; undo history and change marks
    // are emptied and the document is not modified.
    void loadDocument(const DecodedDocument& document);
    // The text's bytes (NUL bytes included), without the BOM.
    QByteArray editorBytes() const;
    const DocumentFormat& documentFormat() const;

    // No text, no undo history, no marks, not modified, a new document's format.
    void clearDocument();
    // Replaces the whole text as one undoable step (UTF-8 bytes).
    void replaceWholeText(const QByteArray& utf8Text);

    bool isDocumentModified() const;
    // Can also mark an unchanged text as modified.
    void setDocumentModified(bool modified);
    // After the document was written: not modified, changed lines turn to
    // their "saved" mark.
    void markSaved();

    int fontPointSize() const;
    void setFontPointSize(int points);

signals:
    // Every change of the text (textChanged() is not sent: see the source).
    void documentChanged();
};
