// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editing/editorreplace.h"

#include <QChar>
#include <algorithm>
#include <cstring>
#include <utility>

#include "editor/editorengine.h"

namespace {

using Sci = QsciScintillaBase;

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr int kMaximumSequenceLength = 4;

bool isContinuationByte(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence a lead byte starts; 0 when it starts none.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead < 0xC2) {
        return 0;
    }
    if (lead < 0xE0) {
        return 2;
    }
    return lead < 0xF0 ? 3 : (lead < 0xF5 ? 4 : 0);
}

// The second byte's range excludes overlong forms, surrogates and code
// points beyond Unicode.
bool isValidSecondByte(unsigned char lead, unsigned char second) {
    switch (lead) {
        case 0xE0:
            return second >= 0xA0 && second <= 0xBF;
        case 0xED:
            return second >= 0x80 && second <= 0x9F;
        case 0xF0:
            return second >= 0x90 && second <= 0xBF;
        case 0xF4:
            return second >= 0x80 && second <= 0x8F;
        default:
            return isContinuationByte(second);
    }
}

// The character whose sequence starts at the position; the replacement
// character for a malformed one.
char32_t characterAt(QByteArrayView text, qsizetype position) {
    const auto lead = static_cast<unsigned char>(text[position]);
    const int length = sequenceLength(lead);
    if (length == 0 || position + length > text.size() ||
        (length > 1 && !isValidSecondByte(lead, static_cast<unsigned char>(text[position + 1])))) {
        return kReplacementCharacter;
    }
    if (length == 1) {
        return lead;
    }
    auto character = static_cast<char32_t>(lead & (0x7F >> length));
    for (int index = 1; index < length; ++index) {
        const auto byte = static_cast<unsigned char>(text[position + index]);
        if (!isContinuationByte(byte)) {
            return kReplacementCharacter;
        }
        character = (character << 6) | static_cast<char32_t>(byte & 0x3F);
    }
    return character;
}

// The character whose sequence ends just before the position.
char32_t characterBefore(QByteArrayView text, qsizetype position) {
    qsizetype start = position - 1;
    while (start > 0 && position - start < kMaximumSequenceLength &&
           isContinuationByte(static_cast<unsigned char>(text[start]))) {
        --start;
    }
    if (start + sequenceLength(static_cast<unsigned char>(text[start])) != position) {
        return kReplacementCharacter;
    }
    return characterAt(text, start);
}

bool isWordEdge(CharacterClass inside, CharacterClass outside) {
    return (inside == CharacterClass::Word || inside == CharacterClass::Punctuation) &&
           inside != outside;
}

// The engine's class of a character beyond ASCII in UTF-8.
CharacterClass classOfCharacter(char32_t character) {
    switch (QChar::category(character)) {
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return CharacterClass::LineEnd;
        case QChar::Separator_Space:
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
            return CharacterClass::Space;
        case QChar::Punctuation_Connector:
        case QChar::Punctuation_Dash:
        case QChar::Punctuation_Open:
        case QChar::Punctuation_Close:
        case QChar::Punctuation_InitialQuote:
        case QChar::Punctuation_FinalQuote:
        case QChar::Punctuation_Other:
        case QChar::Symbol_Math:
        case QChar::Symbol_Currency:
        case QChar::Symbol_Modifier:
        case QChar::Symbol_Other:
            return CharacterClass::Punctuation;
        default:
            return CharacterClass::Word;  // letters, marks and numbers
    }
}

void assignEngineClass(const QsciScintillaBase& engine, unsigned int message,
                       CharacterClass characterClass, CharacterClasses::ByteClasses& classes) {
    std::array<char, 256> characters{};  // the engine lists each byte at most once
    const long count = engine.SendScintilla(message, 0UL, static_cast<void*>(characters.data()));
    for (long index = 0; index < count; ++index) {
        classes[static_cast<unsigned char>(characters[static_cast<size_t>(index)])] =
            characterClass;
    }
}

}  // namespace

CharacterClasses::CharacterClasses(const ByteClasses& byteClasses) : m_byteClasses(byteClasses) {}

CharacterClasses CharacterClasses::ofEngine(const QsciScintillaBase& engine) {
    ByteClasses classes;
    classes.fill(CharacterClass::LineEnd);  // the one class the engine does not list
    assignEngineClass(engine, Sci::SCI_GETWHITESPACECHARS, CharacterClass::Space, classes);
    assignEngineClass(engine, Sci::SCI_GETWORDCHARS, CharacterClass::Word, classes);
    assignEngineClass(engine, Sci::SCI_GETPUNCTUATIONCHARS, CharacterClass::Punctuation, classes);
    return CharacterClasses(classes);
}

bool CharacterClasses::isWholeWord(QByteArrayView text, qsizetype start, qsizetype end) const {
    const bool startsWord =
        start == 0 || isWordEdge(classAfter(text, start), classBefore(text, start));
    return startsWord &&
           (end == text.size() || isWordEdge(classBefore(text, end), classAfter(text, end)));
}

CharacterClass CharacterClasses::classAfter(QByteArrayView text, qsizetype position) const {
    const auto byte = static_cast<unsigned char>(text[position]);
    return byte >= 0x80 ? classOfCharacter(characterAt(text, position)) : m_byteClasses[byte];
}

CharacterClass CharacterClasses::classBefore(QByteArrayView text, qsizetype position) const {
    const auto byte = static_cast<unsigned char>(text[position - 1]);
    return byte >= 0x80 ? classOfCharacter(characterBefore(text, position)) : m_byteClasses[byte];
}

WordFinder::WordFinder(QByteArrayView word, ReplaceOptions options, const CharacterClasses& classes)
    : m_matchCase(options.matchCase), m_wholeWord(options.wholeWord), m_classes(classes) {
    for (int byte = 0; byte < 256; ++byte) {
        const bool upperAscii = byte >= 'A' && byte <= 'Z';
        m_fold[static_cast<size_t>(byte)] =
            static_cast<unsigned char>(upperAscii && !options.matchCase ? byte - 'A' + 'a' : byte);
    }
    m_word.reserve(word.size());
    for (const char byte : word) {
        m_word.append(static_cast<char>(folded(byte)));
    }
    // Horspool's table: the distance from a byte's last place in the word
    // (but its end) to the word's end, for bytes that fold alike.
    const qsizetype length = m_word.size();
    std::array<qsizetype, 256> shiftOfFolded;
    shiftOfFolded.fill(length);
    for (qsizetype index = 0; index + 1 < length; ++index) {
        shiftOfFolded[static_cast<unsigned char>(m_word[index])] = length - 1 - index;
    }
    for (size_t byte = 0; byte < m_shift.size(); ++byte) {
        m_shift[byte] = shiftOfFolded[m_fold[byte]];
    }
}

std::vector<qsizetype> WordFinder::findAll(QByteArrayView text) const {
    std::vector<qsizetype> positions;
    if (m_word.isEmpty()) {
        return positions;
    }
    const qsizetype length = m_word.size();
    for (qsizetype found = find(text, 0); found >= 0;) {
        if (!m_wholeWord || m_classes.isWholeWord(text, found, found + length)) {
            positions.push_back(found);
            found = find(text, found + length);
        } else {
            found = find(text, found + 1);
        }
    }
    return positions;
}

qsizetype WordFinder::find(QByteArrayView text, qsizetype from) const {
    return m_matchCase ? findExact(text, from) : findFolded(text, from);
}

// memchr compares many bytes at a time: it finds the first byte faster than
// Horspool's table skips, which only pays when case does not matter.
qsizetype WordFinder::findExact(QByteArrayView text, qsizetype from) const {
    const qsizetype lastStart = text.size() - m_word.size();
    for (qsizetype start = from; start <= lastStart; ++start) {
        const auto* first = static_cast<const char*>(std::memchr(
            text.data() + start, m_word.front(), static_cast<size_t>(lastStart - start + 1)));
        if (first == nullptr) {
            return -1;
        }
        start = first - text.data();
        if (std::memcmp(first, m_word.constData(), static_cast<size_t>(m_word.size())) == 0) {
            return start;
        }
    }
    return -1;
}

qsizetype WordFinder::findFolded(QByteArrayView text, qsizetype from) const {
    const qsizetype length = m_word.size();
    for (qsizetype start = from; start + length <= text.size();
         start += m_shift[static_cast<unsigned char>(text[start + length - 1])]) {
        if (matchesFoldedAt(text.data() + start)) {
            return start;
        }
    }
    return -1;
}

bool WordFinder::matchesFoldedAt(const char* candidate) const {
    for (qsizetype index = m_word.size() - 1; index >= 0; --index) {
        if (folded(candidate[index]) != static_cast<unsigned char>(m_word[index])) {
            return false;
        }
    }
    return true;
}

unsigned char WordFinder::folded(char byte) const {
    return m_fold[static_cast<unsigned char>(byte)];
}

Replacements::Replacements(QByteArrayView text, std::vector<qsizetype> positions, qsizetype length,
                           QByteArrayView replacement)
    : m_positions(std::move(positions)), m_replacement(replacement.toByteArray()) {
    if (m_positions.empty()) {
        return;
    }
    m_found = text.sliced(m_positions.front(), length).toByteArray();
    const auto isFound = [&](qsizetype position) {
        return text.sliced(position, length) == QByteArrayView(m_found);
    };
    if (std::all_of(m_positions.begin(), m_positions.end(), isFound)) {
        return;
    }
    m_originalsIfTheyDiffer.reserve(count() * length);
    for (const qsizetype position : m_positions) {
        m_originalsIfTheyDiffer.append(text.sliced(position, length));
    }
}

void Replacements::apply(QsciScintillaBase& engine, ReplaceDirection direction,
                         const Inserted& inserted) const {
    const auto removed = static_cast<long>(
        direction == ReplaceDirection::Do ? m_found.size() : m_replacement.size());
    for (qsizetype index = count() - 1; index >= 0; --index) {
        const long start = startOf(index, direction);
        const QByteArrayView text =
            direction == ReplaceDirection::Do ? QByteArrayView(m_replacement) : originalOf(index);
        sendToEngine(engine, Sci::SCI_SETTARGETRANGE, start, start + removed);
        sendTextToEngine(engine, Sci::SCI_REPLACETARGET, static_cast<long>(text.size()),
                         text.data());
        inserted(start, text);
    }
}

// Undoing starts from the changed text, where every occurrence before this
// one has grown or shrunk by the difference in length.
long Replacements::startOf(qsizetype index, ReplaceDirection direction) const {
    const qsizetype growth =
        direction == ReplaceDirection::Undo ? index * (m_replacement.size() - m_found.size()) : 0;
    return static_cast<long>(m_positions[static_cast<size_t>(index)] + growth);
}

QByteArrayView Replacements::originalOf(qsizetype index) const {
    if (m_originalsIfTheyDiffer.isEmpty()) {
        return m_found;
    }
    return QByteArrayView(m_originalsIfTheyDiffer).sliced(index * m_found.size(), m_found.size());
}

int ReplaceHistory::add(Replacements replacements) {
    m_entries.push_back({++m_lastToken, false, std::move(replacements)});
    return m_lastToken;
}

void ReplaceHistory::noteUndoOrRedo(int token, ReplaceDirection direction) {
    if (Entry* entry = find(token)) {
        entry->undone = direction == ReplaceDirection::Undo;
        m_noted.push_back({token, direction});
    }
}

void ReplaceHistory::performNoted(const Perform& perform) {
    const std::vector<Noted> noted = std::exchange(m_noted, {});
    for (const Noted& change : noted) {
        if (const Entry* entry = find(change.token)) {
            perform(entry->replacements, change.direction);
        }
    }
}

void ReplaceHistory::forgetUndone() {
    std::erase_if(m_entries, [](const Entry& entry) { return entry.undone; });
}

void ReplaceHistory::clear() {
    m_entries.clear();
    m_noted.clear();
}

ReplaceHistory::Entry* ReplaceHistory::find(int token) {
    const auto entry =
        std::find_if(m_entries.begin(), m_entries.end(),
                     [token](const Entry& candidate) { return candidate.token == token; });
    return entry == m_entries.end() ? nullptr : &*entry;
}
