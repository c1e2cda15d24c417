// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/windowplacement.h"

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

}  // namespace
