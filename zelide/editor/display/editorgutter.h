// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The editor's gutter of five parts, from the left: marks (bookmarks), line
// numbers, change marks, a separator and fold marks.

#include <QRect>

class QPainter;
class QsciScintillaBase;

enum class GutterPart { Marks, LineNumbers, ChangeMarks, Separator, FoldMarks };

class EditorGutter {
public:
    static constexpr int kBookmarkMask =
        0x3FF;  // markers 0 to 9 are the bookmarks, shown as digits

    explicit EditorGutter(QsciScintillaBase& engine);

    void configure();
    // Line numbers keep at least two digits and widen as the text grows.
    void updateLineNumberWidth();
    // Line numbers are drawn smaller than the text, in proportion to it.
    void followTextSize(double textPoints);
    // Where a part lies in the viewport.
    QRect partRect(GutterPart part, int height) const;
    // The separator's gray line, over what the engine painted.
    void paintSeparatorLine(QPainter& painter, int height) const;

    // Width in device-independent pixels of a part as designed (line numbers:
    // their narrowest width).
    static int designedWidth(GutterPart part);

private:
    int lineNumberWidthFor(int digits) const;
    void setLineNumberPoints(double points);

    QsciScintillaBase& m_engine;
    int m_lineNumberDigits = 0;
};
