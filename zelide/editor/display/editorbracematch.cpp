// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/display/editorbracematch.h"

#include <cstring>

#include "editor/editorengine.h"

namespace {

using Sci = QsciScintillaBase;

}  // namespace

EditorBraceMatch::EditorBraceMatch(QsciScintillaBase& engine) : m_engine(engine) {}

bool EditorBraceMatch::isBraceAt(EnginePosition position) const {
    const auto character = static_cast<char>(sendToEngine(m_engine, Sci::SCI_GETCHARAT, position));
    return character != '\0' && std::strchr("[](){}<>", character) != nullptr;
}

EditorBraceMatch::Braces EditorBraceMatch::find() const {
    const EnginePosition caret = sendToEngine(m_engine, Sci::SCI_GETCURRENTPOS);
    Braces braces;
    if (caret > 0 && isBraceAt(caret - 1)) {
        braces.brace = caret - 1;
    } else if (isBraceAt(caret)) {
        braces.brace = caret;
    } else {
        return braces;
    }
    braces.match = sendToEngine(m_engine, Sci::SCI_BRACEMATCH, braces.brace, 0);
    return braces;
}

void EditorBraceMatch::refresh() {
    const Braces braces = find();
    if (braces.brace >= 0 && braces.match < 0) {
        sendToEngine(m_engine, Sci::SCI_BRACEBADLIGHT, braces.brace);
    } else {
        sendToEngine(m_engine, Sci::SCI_BRACEHIGHLIGHT, braces.brace, braces.match);
    }
}
