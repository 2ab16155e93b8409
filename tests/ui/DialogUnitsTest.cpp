#include <gtest/gtest.h>

#include "ui/DialogUnits.h"

// Base units 6 x 13, those of the main window's template.
TEST(DialogUnits, RoundsToTheNearestPixelHalvesAwayFromZero) {
    const DialogUnits du(6, 13);
    struct Case {
        int units, x, y;
    };
    // x = units * 6 / 4, y = units * 13 / 8, worked out by hand.
    const Case cases[] = {
        {0, 0, 0},  {1, 2, 2},     {2, 3, 3},     {3, 5, 5},     {5, 8, 8},
        {7, 11, 11}, {141, 212, 229}, {109, 164, 177}, {-1, -2, -2}, {-3, -5, -5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(du.X(c.units), c.x) << c.units;
        EXPECT_EQ(du.Y(c.units), c.y) << c.units;
    }
    EXPECT_EQ(du.Size(QSize(151, 202)), QSize(227, 328));
}

// The main window's board display, 141 x 109 units at (5, 7): placed from its template it keeps
// its rounded size; mapped corner by corner its right and bottom edges round instead.
TEST(DialogUnits, PlacesByPositionAndSizeButMapsByCorners) {
    const DialogUnits du(6, 13);
    EXPECT_EQ(du.Place(QRect(5, 7, 141, 109)), QRect(8, 11, 212, 177));
    EXPECT_EQ(du.Rect(5, 7, 141, 109), QRect(8, 11, 211, 178));
    // Neighbours mapped corner by corner share their edge.
    EXPECT_EQ(du.Rect(1, 0, 1, 1).right() + 1, du.Rect(2, 0, 1, 1).left());
}
