// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editing/editorsearchtext.h"

#include "editor/editorengine.h"
#include "editor/sourceeditor.h"

namespace {

using Sci = QsciScintillaBase;

}  // namespace

EditorSearchText::EditorSearchText(SourceEditor& editor) : m_editor(editor) {}

QByteArrayView EditorSearchText::text() const {
    return m_editor.editorText();
}

ByteRange EditorSearchText::selection() const {
    const EnginePosition main = sendToEngine(m_editor, Sci::SCI_GETMAINSELECTION);
    return {sendToEngine(m_editor, Sci::SCI_GETSELECTIONNSTART, main),
            sendToEngine(m_editor, Sci::SCI_GETSELECTIONNEND, main)};
}

void EditorSearchText::select(ByteRange range) {
    sendToEngine(m_editor, Sci::SCI_SETSEL, range.start, range.end);
    sendToEngine(m_editor, Sci::SCI_CHOOSECARETX);
}

void EditorSearchText::replaceSelection(QByteArrayView utf8Replacement) {
    const ByteRange selected = selection();
    if (m_editor.replaceRanges({selected}, utf8Replacement) == 0) {
        return;  // a read-only text
    }
    sendToEngine(m_editor, Sci::SCI_GOTOPOS, selected.start + utf8Replacement.size());
    sendToEngine(m_editor, Sci::SCI_CHOOSECARETX);
}

void EditorSearchText::replaceRanges(const std::vector<ByteRange>& ranges,
                                     QByteArrayView utf8Replacement, bool joinLastStep) {
    m_editor.replaceRanges(ranges, utf8Replacement, joinLastStep);
}

void EditorSearchText::focus() {
    m_editor.setFocus();
}
