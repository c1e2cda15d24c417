// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/window/windowplacement.h"

#include <algorithm>

namespace {

// The start of a span of `length` within [first, first + room), as near to
// `wanted` as it can be.
int fitSpan(int wanted, int length, int first, int room) {
    return std::clamp(wanted, first, std::max(first, first + room - length));
}

}  // namespace

WindowPlacement placeWindow(QPoint designPosition, QSize designClientSize, const QRect& available,
                            const QMargins& frame) {
    const QSize room = available.size().shrunkBy(frame);
    const QSize client = designClientSize.boundedTo(room.expandedTo(QSize(1, 1)));
    const QSize withFrame = client.grownBy(frame);
    return {{fitSpan(designPosition.x(), withFrame.width(), available.left(), available.width()),
             fitSpan(designPosition.y(), withFrame.height(), available.top(), available.height())},
            client};
}

int messagePaneHeight(int designMessagePane, int designPaneTotal, int paneTotal) {
    if (paneTotal >= designPaneTotal || designPaneTotal <= 0) {
        return designMessagePane;
    }
    const long long share = static_cast<long long>(designMessagePane) * std::max(paneTotal, 0);
    return static_cast<int>((share + designPaneTotal / 2) / designPaneTotal);
}

QPoint searchDialogPosition(const QRect& windowFrame, const QRect& editorArea,
                            const QSize& dialogFrame, const QRect& available, int drop) {
    const auto onScreenTop = [&](int wanted) {
        return fitSpan(wanted, dialogFrame.height(), available.top(), available.height());
    };
    if (windowFrame.right() + 1 + dialogFrame.width() <= available.right() + 1) {
        return {windowFrame.right() + 1, onScreenTop(windowFrame.top() + drop)};
    }
    if (windowFrame.left() - dialogFrame.width() >= available.left()) {
        return {windowFrame.left() - dialogFrame.width(), onScreenTop(windowFrame.top() + drop)};
    }
    const int right = std::min(editorArea.right(), available.right()) + 1;
    return {fitSpan(right - dialogFrame.width(), dialogFrame.width(), available.left(),
                    available.width()),
            onScreenTop(editorArea.top() + drop)};
}
