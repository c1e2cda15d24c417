// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/window/windowplacement.h"

namespace {

struct PlacementCase {
    const char* name;
    QRect available;
    QPoint framePosition;
    QSize clientSize;
};

class PlaceWindow : public ::testing::TestWithParam<PlacementCase> {};

// The design: frame at 298, 86, a client area of 745 x 747; the window
// system adds 4 at the sides and the bottom and 30 at the top.
TEST_P(PlaceWindow, KeepsTheDesignWhereItFitsAndFitsItElsewhere) {
    const PlacementCase& c = GetParam();
    const WindowPlacement placement =
        placeWindow(QPoint(298, 86), QSize(745, 747), c.available, QMargins(4, 30, 4, 4));
    EXPECT_EQ(placement.framePosition, c.framePosition);
    EXPECT_EQ(placement.clientSize, c.clientSize);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PlaceWindow,
    ::testing::Values(PlacementCase{"LargeScreen", QRect(0, 0, 1600, 1000), QPoint(298, 86),
                                    QSize(745, 747)},
                      PlacementCase{"PanelAboveStillFits", QRect(0, 40, 1600, 960), QPoint(298, 86),
                                    QSize(745, 747)},
                      PlacementCase{"NarrowScreenMovesLeft", QRect(0, 0, 800, 1000), QPoint(47, 86),
                                    QSize(745, 747)},
                      PlacementCase{"ShortScreenMovesUpFirst", QRect(0, 0, 1600, 800),
                                    QPoint(298, 19), QSize(745, 747)},
                      PlacementCase{"ScaledTwiceShrinksTheHeight", QRect(0, 0, 800, 500),
                                    QPoint(47, 0), QSize(745, 466)},
                      PlacementCase{"TinyScreenShrinksBoth", QRect(0, 0, 300, 200), QPoint(0, 0),
                                    QSize(292, 166)},
                      PlacementCase{"SecondScreenToTheRight", QRect(1600, 0, 800, 500),
                                    QPoint(1600, 0), QSize(745, 466)}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(MessagePaneHeight, KeepsTheDesignHeightOrItsShareOfASmallerArea) {
    const struct {
        int paneTotal;
        int height;
    } cases[] = {{695, 142}, {1000, 142}, {348, 71}, {100, 20}, {0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(messagePaneHeight(142, 695, c.paneTotal), c.height) << c.paneTotal;
    }
}

struct DialogCase {
    const char* name;
    QRect windowFrame;
    int drop;
    QPoint position;
};

class SearchDialogPosition : public ::testing::TestWithParam<DialogCase> {};

// A 1600 x 1000 screen, a dialog of 300 x 150; the editor is the window's
// frame less 80 at the top (title, menus, bar) and 5 at the other sides.
TEST_P(SearchDialogPosition, IsBesideTheWindowOrOverTheEditorBelowTheBar) {
    const DialogCase& c = GetParam();
    const QRect editor = c.windowFrame.adjusted(5, 80, -5, -5);
    EXPECT_EQ(searchDialogPosition(c.windowFrame, editor, QSize(300, 150), QRect(0, 0, 1600, 1000),
                                   c.drop),
              c.position);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, SearchDialogPosition,
    ::testing::Values(
        DialogCase{"RoomOnTheRight", QRect(100, 50, 900, 800), 0, QPoint(1000, 50)},
        DialogCase{"RoomOnTheRightDropped", QRect(100, 50, 900, 800), 200, QPoint(1000, 250)},
        DialogCase{"RoomOnlyOnTheLeft", QRect(400, 50, 1100, 800), 0, QPoint(100, 50)},
        DialogCase{"NoRoomBeside", QRect(0, 0, 1600, 1000), 0, QPoint(1295, 80)},
        DialogCase{"NoRoomBesideDropped", QRect(0, 0, 1600, 1000), 200, QPoint(1295, 280)},
        DialogCase{"DroppedBelowTheScreen", QRect(0, 0, 1600, 1000), 900, QPoint(1295, 850)},
        DialogCase{"WindowPastTheScreen", QRect(-100, -20, 1800, 1100), 0, QPoint(1300, 60)}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
