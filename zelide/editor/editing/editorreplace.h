// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Replacing many ranges of the text at once. A replacement is kept as its
// positions and texts, so that it can be taken back and done again as one
// step: the engine's history would keep an action and a copy of the text for
// every deletion and insertion, many times the 8 bytes here.

#include <QByteArray>
#include <QByteArrayView>
#include <functional>
#include <vector>

#include "core/search/byterange.h"
#include "editor/editorengine.h"

class QsciScintillaBase;

enum class ReplaceDirection { Do, Undo };

// Ranges of the text replaced by one text: their positions in the text
// before, the text each range had and the replacement.
class Replacements {
public:
    using Inserted = std::function<void(EnginePosition position, QByteArrayView text)>;

    // The ranges are ascending and apart.
    Replacements(QByteArrayView text, const std::vector<ByteRange>& ranges,
                 QByteArrayView replacement);

    qsizetype count() const { return static_cast<qsizetype>(m_positions.size()); }
    // Changes the engine's text from the last range to the first, so the
    // positions of those before stay valid; reports each text put in.
    void apply(QsciScintillaBase& engine, ReplaceDirection direction,
               const Inserted& inserted) const;

private:
    EnginePosition startOf(qsizetype index, ReplaceDirection direction) const;
    QByteArrayView originalOf(qsizetype index) const;
    // The bytes of the ranges before the one at the index.
    qsizetype originalBytesBefore(qsizetype index) const;

    std::vector<qsizetype> m_positions;
    QByteArray m_first;  // the text of the first range
    // When not every range holds the first one's text: all their texts, one
    // after the other, and where each starts.
    QByteArray m_originals;
    std::vector<qsizetype> m_originalStarts;
    QByteArray m_replacement;
};

// The replacement steps in the engine's undo history, by the token of their
// undo action; a step is made of one or more replacements, made in turn. The
// engine cannot change the text while it tells of undoing or redoing such an
// action, so the change is noted then and made after.
class ReplaceHistory {
public:
    using Perform = std::function<void(const Replacements&, ReplaceDirection)>;

    // A new step; the token for the engine's undo action.
    int add(Replacements replacements);
    // Whether the newest step is still open: nothing else changed the text
    // since it was made.
    bool canExtendNewest() const;
    // Adds to the newest step, which must be open.
    void extendNewest(Replacements replacements);
    // The text changed otherwise: the newest step is closed.
    void closeNewest();
    void noteUndoOrRedo(int token, ReplaceDirection direction);
    // Makes the noted changes, in the order they were noted.
    void performNoted(const Perform& perform);
    // A new edit ends the engine's redo history: the undone ones go with it.
    void forgetUndone();
    void clear();

private:
    struct Entry {
        int token;
        bool undone;
        std::vector<Replacements> parts;
    };
    struct Noted {
        int token;
        ReplaceDirection direction;
    };

    Entry* find(int token);

    std::vector<Entry> m_entries;
    std::vector<Noted> m_noted;
    int m_lastToken = 0;
    int m_openToken = 0;  // the newest step, while nothing else changed the text
};
