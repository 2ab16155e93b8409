#include <gtest/gtest.h>

#include "shell/DialogUnits.h"
#include "shell/Geometry.h"

// Base units 6 x 13, those of the main window's template.
TEST(DialogUnits, RoundsToTheNearestPixelHalvesAwayFromZero) {
    const DialogUnits du(6, 13);
    struct Case {
        int units, x, y;
    };
    // x = units * 6 / 4, y = units * 13 / 8, worked out by hand.
    const Case cases[] = {
        {0, 0, 0},   {1, 2, 2},       {2, 3, 3},       {3, 5, 5},    {5, 8, 8},
        {7, 11, 11}, {141, 212, 229}, {109, 164, 177}, {-1, -2, -2}, {-3, -5, -5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(du.X(c.units), c.x) << c.units;
        EXPECT_EQ(du.Y(c.units), c.y) << c.units;
    }
    EXPECT_EQ(du.MapSize({151, 202}), (Size{227, 328}));
}

// The main window's board display, 141 x 109 units at (5, 7): placed from its template it keeps
// its rounded size; mapped corner by corner its right and bottom edges round instead.
TEST(DialogUnits, PlacesByPositionAndSizeButMapsByCorners) {
    const DialogUnits du(6, 13);
    EXPECT_EQ(du.Place(RectAt(5, 7, 141, 109)), RectAt(8, 11, 212, 177));
    EXPECT_EQ(du.Map(RectAt(5, 7, 141, 109)), RectAt(8, 11, 211, 178));
    // Neighbours mapped corner by corner share their edge.
    EXPECT_EQ(du.Map(RectAt(1, 0, 1, 1)).right, du.Map(RectAt(2, 0, 1, 1)).left);
}

// Other fonts give other base units; the rounding stays one step per value.
TEST(DialogUnits, OtherBaseUnitsScaleEveryValueOnce) {
    const DialogUnits du(7, 16);
    EXPECT_EQ(du.X(3), 5);  // 21 / 4 = 5.25
    EXPECT_EQ(du.X(2), 4);  // 14 / 4 = 3.5, half up
    EXPECT_EQ(du.Y(3), 6);  // 48 / 8
    EXPECT_EQ(du.Place(RectAt(1, 1, 1, 1)), RectAt(2, 2, 2, 2));
}
