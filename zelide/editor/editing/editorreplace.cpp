// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editing/editorreplace.h"

#include <algorithm>
#include <utility>

#include "editor/editorengine.h"

namespace {

using Sci = QsciScintillaBase;

}  // namespace

Replacements::Replacements(QByteArrayView text, const std::vector<ByteRange>& ranges,
                           QByteArrayView replacement)
    : m_replacement(replacement.toByteArray()) {
    if (ranges.empty()) {
        return;
    }
    m_positions.reserve(ranges.size());
    for (const ByteRange& range : ranges) {
        m_positions.push_back(range.start);
    }
    const auto textOf = [&](const ByteRange& range) {
        return text.sliced(range.start, range.end - range.start);
    };
    m_first = textOf(ranges.front()).toByteArray();
    const bool allAlike = std::all_of(ranges.begin(), ranges.end(), [&](const ByteRange& range) {
        return textOf(range) == QByteArrayView(m_first);
    });
    if (allAlike) {
        return;
    }
    m_originalStarts.reserve(ranges.size());
    for (const ByteRange& range : ranges) {
        m_originalStarts.push_back(m_originals.size());
        m_originals.append(textOf(range));
    }
}

void Replacements::apply(QsciScintillaBase& engine, ReplaceDirection direction,
                         const Inserted& inserted) const {
    for (qsizetype index = count() - 1; index >= 0; --index) {
        const EnginePosition start = startOf(index, direction);
        const QByteArrayView removed =
            direction == ReplaceDirection::Do ? originalOf(index) : QByteArrayView(m_replacement);
        const QByteArrayView text =
            direction == ReplaceDirection::Do ? QByteArrayView(m_replacement) : originalOf(index);
        sendToEngine(engine, Sci::SCI_SETTARGETRANGE, start, start + removed.size());
        sendTextToEngine(engine, Sci::SCI_REPLACETARGET, text.size(), text.data());
        inserted(start, text);
    }
}

// Undoing starts from the changed text, where every range before this one
// holds the replacement instead of its own text.
EnginePosition Replacements::startOf(qsizetype index, ReplaceDirection direction) const {
    const qsizetype growth = direction == ReplaceDirection::Undo
                                 ? index * m_replacement.size() - originalBytesBefore(index)
                                 : 0;
    return m_positions[static_cast<size_t>(index)] + growth;
}

QByteArrayView Replacements::originalOf(qsizetype index) const {
    if (m_originalStarts.empty()) {
        return m_first;
    }
    const qsizetype start = m_originalStarts[static_cast<size_t>(index)];
    const qsizetype end =
        index + 1 < count() ? m_originalStarts[static_cast<size_t>(index + 1)] : m_originals.size();
    return QByteArrayView(m_originals).sliced(start, end - start);
}

qsizetype Replacements::originalBytesBefore(qsizetype index) const {
    if (m_originalStarts.empty()) {
        return index * m_first.size();
    }
    return m_originalStarts[static_cast<size_t>(index)];
}

int ReplaceHistory::add(Replacements replacements) {
    std::vector<Replacements> parts;
    parts.push_back(std::move(replacements));
    m_entries.push_back({++m_lastToken, false, std::move(parts)});
    m_openToken = m_lastToken;
    return m_lastToken;
}

bool ReplaceHistory::canExtendNewest() const {
    return m_openToken != 0 &&
           std::any_of(m_entries.begin(), m_entries.end(),
                       [this](const Entry& entry) { return entry.token == m_openToken; });
}

void ReplaceHistory::extendNewest(Replacements replacements) {
    find(m_openToken)->parts.push_back(std::move(replacements));
}

void ReplaceHistory::closeNewest() {
    m_openToken = 0;
}

void ReplaceHistory::noteUndoOrRedo(int token, ReplaceDirection direction) {
    closeNewest();
    if (Entry* entry = find(token)) {
        entry->undone = direction == ReplaceDirection::Undo;
        m_noted.push_back({token, direction});
    }
}

// A step's parts are taken back from the last to the first.
void ReplaceHistory::performNoted(const Perform& perform) {
    const std::vector<Noted> noted = std::exchange(m_noted, {});
    for (const Noted& change : noted) {
        const Entry* entry = find(change.token);
        if (entry == nullptr) {
            continue;
        }
        if (change.direction == ReplaceDirection::Do) {
            std::for_each(entry->parts.begin(), entry->parts.end(),
                          [&](const Replacements& part) { perform(part, change.direction); });
        } else {
            std::for_each(entry->parts.rbegin(), entry->parts.rend(),
                          [&](const Replacements& part) { perform(part, change.direction); });
        }
    }
}

void ReplaceHistory::forgetUndone() {
    std::erase_if(m_entries, [](const Entry& entry) { return entry.undone; });
}

void ReplaceHistory::clear() {
    m_entries.clear();
    m_noted.clear();
    closeNewest();
}

ReplaceHistory::Entry* ReplaceHistory::find(int token) {
    const auto entry =
        std::find_if(m_entries.begin(), m_entries.end(),
                     [token](const Entry& candidate) { return candidate.token == token; });
    return entry == m_entries.end() ? nullptr : &*entry;
}
