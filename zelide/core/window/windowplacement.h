// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the main window goes on a screen. Widget-free.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

struct WindowPlacement {
    QPoint framePosition;  // the top left corner of the window's frame
    QSize clientSize;      // the window without its frame
};

// The design's place and size when the window fits the screen's available
// area with them; otherwise moved and shrunk just enough to fit it. `frame`
// is what the window system adds around the client area.
WindowPlacement placeWindow(QPoint designPosition, QSize designClientSize, const QRect& available,
                            const QMargins& frame);

// The message list's height in a work area of `paneTotal` pixels: the
// design's height at the design's size, the same share of a smaller area.
int messagePaneHeight(int designMessagePane, int designPaneTotal, int paneTotal);

// Where a search dialog's frame goes: right of the window's frame where the
// screen has room, else left of it, else over the right edge of the editor,
// `drop` below the editor's top, so it never covers the bar above the
// editor. Always on the screen.
QPoint searchDialogPosition(const QRect& windowFrame, const QRect& editorArea,
                            const QSize& dialogFrame, const QRect& available, int drop);
