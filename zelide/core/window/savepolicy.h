// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What Save, Save As and the check before a document is given up do, step by
// step, from the document's state and the answers the user gives: which
// answer lets the document go, when the overwrite and the encoding questions
// come, and when the document takes a new name. The window carries the steps
// out. Widget-free.

#include <QString>
#include <optional>

#include "core/window/answer.h"

inline const QString NEWFILENAME = QStringLiteral("Untitled");

struct DocumentState {
    QString fileNameWithPath;  // empty while the document has no name
    bool modified = false;
    // Of an unnamed document: it holds more than nothing or the starter
    // program, which would be lost without a question.
    bool holdsUnsavedWork = false;
};

// The steps that the user, the file system or the document answer.
class SaveSteps {
public:
    virtual ~SaveSteps() = default;

    // "Save changes to %s?" with Yes, No and Cancel, for this name.
    virtual Answer askToSaveChanges(const QString& fileName) = 0;
    // The save dialog; nothing when it was cancelled.
    virtual std::optional<QString> chooseNameToSave() = 0;
    virtual bool fileExists(const QString& path) = 0;
    // "%s already exists. OK to overwrite?" with Yes, No and Cancel.
    virtual Answer askToOverwrite(const QString& path) = 0;
    // Whether the document's encoding holds its whole text.
    virtual bool encodingHoldsTheText() = 0;
    // Whether to save as UTF-8 what the encoding cannot hold (Yes or No).
    virtual Answer askToSaveAsUtf8(const QString& path) = 0;
    // Writes the document; false when the system refused, which is reported.
    virtual bool writeDocument(const QString& path, bool asUtf8) = 0;
    // The document is named so from now on.
    virtual void nameDocument(const QString& path) = 0;
};

// Writes the document under `path`: in its own encoding, or as UTF-8 once
// the user agrees when that cannot hold the text. False when nothing was
// written.
bool writeDocumentTo(const QString& path, SaveSteps& steps);
// Under the document's name, unless it has none or is "Untitled": then as
// Save As. Yes when the document was written; Cancel when the user stopped
// it or the write failed; otherwise the answer to the overwrite question.
Answer saveFile(const DocumentState& document, SaveSteps& steps);
// Asks for a name and writes the document there; the document takes the name
// only once its file is written.
Answer saveFileAs(SaveSteps& steps);
// True when the document may be given up: nothing would be lost, the user
// said No, or said Yes and the save was completed.
bool okToCloseCurrentDoc(const DocumentState& document, SaveSteps& steps);
