// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The source editor as the text of the find and replace commands: the
// engine's positions are already bytes of its UTF-8 text.

#include "core/search/searchstate.h"

class SourceEditor;

class EditorSearchText final : public SearchableText {
public:
    explicit EditorSearchText(SourceEditor& editor);

    QByteArrayView text() const override;
    // The main selection, where there are several.
    ByteRange selection() const override;
    void select(ByteRange range) override;
    void replaceSelection(QByteArrayView utf8Replacement) override;
    void replaceRanges(const std::vector<ByteRange>& ranges, QByteArrayView utf8Replacement,
                       bool joinLastStep) override;
    void focus() override;

private:
    SourceEditor& m_editor;
};
