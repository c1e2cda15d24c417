// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The find and replace dialogs' commands over a text: where the next search
// begins, whether the selection holds what the last search found, the search
// step both dialogs share and the replace command. Widget-free.
//
// Offsets count UTF-16 code units (see utf8text.h), and the text's selection
// is measured here the same way, so an offset found is the selection
// position of the same character.

#include <QByteArrayView>
#include <QString>
#include <functional>
#include <vector>

#include "core/search/byterange.h"
#include "core/search/searchrequest.h"

inline const QString TEXTNOTFOUNDMSG = QStringLiteral("Text was not found!");
// Follows the count of replacements.
inline const QString REPLACEMENTSMADEMSG = QStringLiteral("  replacements made.");

// The search state, one for the whole program, shared by both dialogs.
struct SearchState {
    // Where the next search begins, as an offset; 0 is the start of the text.
    qsizetype fPos = 0;
    // True while the selection holds what the last search step found and
    // nothing has been replaced since.
    bool found = false;
};

// The text the commands work on: the editor's, or a stand-in. Its positions
// are bytes of its UTF-8 text; the commands turn them into offsets.
class SearchableText {
public:
    virtual ~SearchableText() = default;

    // The whole text in UTF-8, without a copy; valid until the text changes.
    virtual QByteArrayView text() const = 0;
    virtual ByteRange selection() const = 0;
    // Selects the range with the caret at its end.
    virtual void select(ByteRange range) = 0;
    // Replaces the selection as an undoable step of its own; afterwards the
    // caret stands after the inserted text and nothing is selected.
    virtual void replaceSelection(QByteArrayView utf8Replacement) = 0;
    // Replaces ranges (ascending, apart) at once: as part of the step the
    // replaceSelection just before made when joinLastStep is set, otherwise
    // as an undoable step of its own.
    virtual void replaceRanges(const std::vector<ByteRange>& ranges, QByteArrayView utf8Replacement,
                               bool joinLastStep) = 0;
    // Gives the text the keyboard focus and makes it the window's active control.
    virtual void focus() = 0;
};

struct SearchMessage {
    bool warning = false;  // otherwise for information
    QString caption;
    QString text;
};
using ShowSearchMessage = std::function<void(const SearchMessage&)>;

// The search step of the dialog in the request: finds the search text after
// the text's first fPos offsets and selects it, or says it was not found
// (the replace dialog keeps quiet while its replace-all option is on) and
// starts the next search at the top.
void searchStep(SearchState& state, SearchableText& text, const SearchRequest& request,
                const ShowSearchMessage& show);

// Replace: replaces what the last search found, or else searches first and
// replaces the selection. Replace All goes on to the end of the text, never
// searching what it put in itself, as one undoable step, and shows the count.
void replaceCommand(SearchState& state, SearchableText& text, const SearchRequest& request,
                    const ShowSearchMessage& show);
