// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/search/searchstate.h"

#include "core/search/textfinder.h"

#include "core/search/utf8text.h"

namespace {

QString captionOf(SearchDialog dialog) {
    return dialog == SearchDialog::Find ? QStringLiteral("Find") : QStringLiteral("Replace");
}

bool keepsQuiet(const SearchRequest& request) {
    return request.dialog == SearchDialog::Replace && request.replaceAll;
}

// After the last occurrence was replaced the caret stands behind it; the
// ranges are those of the text before.
qsizetype positionAfterLastReplacement(const std::vector<ByteRange>& ranges,
                                       qsizetype replacementBytes) {
    qsizetype growth = 0;
    for (const ByteRange& range : ranges) {
        growth += replacementBytes - (range.end - range.start);
    }
    return ranges.back().end + growth;
}

// Replace All's search steps after the first replacement, all at once. Each
// of them would search on right after the text the one before put in, that
// is in the text as it was before, after the occurrence that was replaced:
// so the occurrences are found in one pass and replaced together. The last
// step finds nothing, keeps quiet and starts the next search at the top.
qsizetype replaceTheRest(SearchState& state, SearchableText& text, const SearchRequest& request,
                         bool joinLastStep) {
    const QByteArrayView before = text.text();
    const qsizetype from = utf8PlaceOf(before, state.fPos).position;
    const TextFinder finder(request.findText, request.matchCase, before.sliced(from));
    const std::vector<ByteRange> ranges = finder.findAllFrom(before, from);
    if (!ranges.empty()) {
        const QByteArray replacement = request.replaceText.toUtf8();
        text.focus();
        text.replaceRanges(ranges, replacement, joinLastStep);
        const qsizetype caret = positionAfterLastReplacement(ranges, replacement.size());
        text.select({caret, caret});
    }
    state.found = false;
    state.fPos = 0;
    return static_cast<qsizetype>(ranges.size());
}

}  // namespace

void searchStep(SearchState& state, SearchableText& text, const SearchRequest& request,
                const ShowSearchMessage& show) {
    state.found = false;
    const QByteArrayView whole = text.text();
    const Utf8Place from = utf8PlaceOf(whole, state.fPos);
    const TextFinder finder(request.findText, request.matchCase, whole.sliced(from.position));
    if (const std::optional<TextMatch> match = finder.findFrom(whole, from.position)) {
        const qsizetype start = from.offset + utf16OffsetOf(whole.sliced(from.position),
                                                            match->bytes.start - from.position);
        text.focus();
        text.select(match->bytes);
        state.found = true;
        state.fPos = start + match->units;
        return;
    }
    if (!keepsQuiet(request)) {
        show({true, captionOf(request.dialog), TEXTNOTFOUNDMSG});
    }
    state.fPos = 0;
}

void replaceCommand(SearchState& state, SearchableText& text, const SearchRequest& request,
                    const ShowSearchMessage& show) {
    bool fromSearch = state.found;
    if (!state.found) {
        searchStep(state, text, request, show);
        fromSearch = state.found;
    }
    qsizetype count = 0;
    const ByteRange selection = text.selection();
    if (selection.start != selection.end) {
        const qsizetype start = utf16OffsetOf(text.text(), selection.start);
        const QByteArray replacement = request.replaceText.toUtf8();
        text.replaceSelection(replacement);
        ++count;
        if (fromSearch) {
            state.fPos = start + utf16OffsetOf(replacement, replacement.size());
        }
    }
    state.found = false;
    if (!request.replaceAll) {
        return;
    }
    count += replaceTheRest(state, text, request, count > 0);
    show({false, QStringLiteral("Replace"), QString::number(count) + REPLACEMENTSMADEMSG});
}
