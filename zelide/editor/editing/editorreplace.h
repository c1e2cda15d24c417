// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Replacing every occurrence of a word at once. The occurrences are found in
// the engine's text as the engine's own search finds them; a replace-all is
// kept as its positions and texts, so that it can be taken back and done
// again as one step: the engine's history would keep an action and a copy of
// the text for every deletion and insertion, many times the 8 bytes here.

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <functional>
#include <vector>

class QsciScintillaBase;

struct ReplaceOptions {
    // Otherwise ASCII letters match in either case, as in the engine, which
    // folds no other letters.
    bool matchCase = false;
    bool wholeWord = false;
};

// The engine's classes of characters, which decide where words start and end.
enum class CharacterClass : unsigned char { Space, LineEnd, Word, Punctuation };

class CharacterClasses {
public:
    using ByteClasses = std::array<CharacterClass, 256>;

    // The byte classes hold for ASCII; the engine, which holds UTF-8, classes
    // other characters by their Unicode category.
    explicit CharacterClasses(const ByteClasses& byteClasses);
    // The classes the engine uses now (its word, blank and punctuation characters).
    static CharacterClasses ofEngine(const QsciScintillaBase& engine);

    // The engine's rule: the text from start to end is a whole word when
    // each of its ends is the text's end or a change from a word or
    // punctuation character to a character of another class.
    bool isWholeWord(QByteArrayView text, qsizetype start, qsizetype end) const;

private:
    CharacterClass classAfter(QByteArrayView text, qsizetype position) const;
    CharacterClass classBefore(QByteArrayView text, qsizetype position) const;

    ByteClasses m_byteClasses;
};

// Finds every occurrence of a word, left to right and without overlaps.
class WordFinder {
public:
    WordFinder(QByteArrayView word, ReplaceOptions options, const CharacterClasses& classes);

    // Start positions in the text; none for an empty word.
    std::vector<qsizetype> findAll(QByteArrayView text) const;

private:
    qsizetype find(QByteArrayView text, qsizetype from) const;
    qsizetype findExact(QByteArrayView text, qsizetype from) const;
    qsizetype findFolded(QByteArrayView text, qsizetype from) const;
    bool matchesFoldedAt(const char* candidate) const;
    unsigned char folded(char byte) const;

    QByteArray m_word;  // folded when case does not matter
    std::array<unsigned char, 256> m_fold{};
    std::array<qsizetype, 256> m_shift{};  // how far a window ending in a byte may move on
    bool m_matchCase;
    bool m_wholeWord;
    CharacterClasses m_classes;
};

enum class ReplaceDirection { Do, Undo };

// One replace-all: its positions in the text before it, the text each
// occurrence had and the replacement.
class Replacements {
public:
    using Inserted = std::function<void(long position, QByteArrayView text)>;

    // Occurrences of the given length at the positions in the text.
    Replacements(QByteArrayView text, std::vector<qsizetype> positions, qsizetype length,
                 QByteArrayView replacement);

    qsizetype count() const { return static_cast<qsizetype>(m_positions.size()); }
    // Changes the engine's text from the last occurrence to the first, so the
    // positions of those before stay valid; reports each text put in.
    void apply(QsciScintillaBase& engine, ReplaceDirection direction,
               const Inserted& inserted) const;

private:
    long startOf(qsizetype index, ReplaceDirection direction) const;
    QByteArrayView originalOf(qsizetype index) const;

    std::vector<qsizetype> m_positions;
    QByteArray m_found;                  // the text of the first occurrence
    QByteArray m_originalsIfTheyDiffer;  // every occurrence's text, when not all alike
    QByteArray m_replacement;
};

// The replace-alls in the engine's undo history, by the token of their
// undo action. The engine cannot change the text while it tells of undoing
// or redoing such an action, so the change is noted then and made after.
class ReplaceHistory {
public:
    using Perform = std::function<void(const Replacements&, ReplaceDirection)>;

    // The token for the engine's undo action.
    int add(Replacements replacements);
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
        Replacements replacements;
    };
    struct Noted {
        int token;
        ReplaceDirection direction;
    };

    Entry* find(int token);

    std::vector<Entry> m_entries;
    std::vector<Noted> m_noted;
    int m_lastToken = 0;
};
