// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/window/savepolicy.h"

#include "core/files/pathnames.h"

bool writeDocumentTo(const QString& path, SaveSteps& steps) {
    const bool asUtf8 = !steps.encodingHoldsTheText();
    if (asUtf8 && steps.askToSaveAsUtf8(path) != Answer::Yes) {
        return false;
    }
    return steps.writeDocument(path, asUtf8);
}

Answer saveFile(const DocumentState& document, SaveSteps& steps) {
    const QString name = fileNamePart(document.fileNameWithPath);
    if (!name.isEmpty() && name != NEWFILENAME) {
        return writeDocumentTo(document.fileNameWithPath, steps) ? Answer::Yes : Answer::Cancel;
    }
    return saveFileAs(steps);
}

Answer saveFileAs(SaveSteps& steps) {
    const std::optional<QString> chosen = steps.chooseNameToSave();
    if (!chosen) {
        return Answer::Cancel;
    }
    if (steps.fileExists(*chosen)) {
        if (const Answer overwrite = steps.askToOverwrite(*chosen); overwrite != Answer::Yes) {
            return overwrite;
        }
    }
    if (!writeDocumentTo(*chosen, steps)) {
        return Answer::Cancel;
    }
    steps.nameDocument(*chosen);
    return Answer::Yes;
}

// Work without a name is asked about as "Untitled": it would be lost too.
bool okToCloseCurrentDoc(const DocumentState& document, SaveSteps& steps) {
    const bool named = !document.fileNameWithPath.isEmpty();
    if (!(named ? document.modified : document.holdsUnsavedWork)) {
        return true;
    }
    switch (steps.askToSaveChanges(named ? fileNamePart(document.fileNameWithPath) : NEWFILENAME)) {
        case Answer::Yes:
            return saveFile(document, steps) == Answer::Yes;
        case Answer::No:
            return true;
        case Answer::Cancel:
        case Answer::Other:
            break;
    }
    return false;
}
