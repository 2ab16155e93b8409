/*
 * Tests FindTemplate and its rect and resource wrappers on made-up pictures: a checkerboard or
 * flat colour is stamped onto grey, and the reported point is the match's top-left corner plus
 * half the template size, rounded down. The search scans in raster order and takes the first
 * match, compares each channel within ColourTolerance inclusively for true-colour pictures but
 * exactly for paletted ones, and leaves the output point untouched whenever nothing is found.
 */
#include "PixelFixtures.h"
#include "screen/TemplateSearch.h"

namespace {

// Grey picture with the template's pattern stamped at the given top-left corners.
Bitmap WithStamps(int width, int height, const Bitmap& stamp, std::initializer_list<Point> corners) {
    Bitmap picture = Filled(width, height, 0x808080);
    for (Point c : corners) {
        DrawPicture(picture, stamp, c.x, c.y);
    }
    return picture;
}

// Colours alternate by the parity of x + y, so a one-pixel shift swaps every colour and a stamp
// matches only at its own corner.
Bitmap Pattern(int width, int height) {
    Bitmap b(width, height, 32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            b.SetPixel(x, y, ((x + y) % 2) ? 0xFF9600 : 0x1020F0);
        }
    }
    return b;
}

using TemplateSearch = PixelTest;

TEST_F(TemplateSearch, ReportsTheCentreRoundedDown) {
    const Bitmap templ = Pattern(7, 23);
    const Bitmap picture = WithStamps(200, 100, templ, {{100, 50}});
    Point found;
    ASSERT_TRUE(FindTemplate(&picture, &templ, found));
    // Corner (100, 50) plus 7 / 2 = 3 and 23 / 2 = 11 gives (103, 61).
    EXPECT_EQ(found, (Point{103, 61}));
}

TEST_F(TemplateSearch, FirstMatchInRasterOrderWins) {
    struct Case {
        const char* name;
        Point first;
        Point second;
        Point expectedCorner;
    };
    // Rows are scanned before columns, so a match on a higher row wins even when it lies further
    // right.
    const Case cases[] = {
        {"higher one wins although further right", {30, 5}, {2, 20}, {30, 5}},
        {"at equal height the left one wins", {40, 10}, {12, 10}, {12, 10}},
    };
    const Bitmap templ = Pattern(4, 3);
    for (const Case& c : cases) {
        const Bitmap picture = WithStamps(60, 40, templ, {c.first, c.second});
        Point found;
        ASSERT_TRUE(FindTemplate(&picture, &templ, found)) << c.name;
        // A 4 x 3 template's centre is its corner plus (4 / 2, 3 / 2) = (2, 1).
        EXPECT_EQ(found, (Point{c.expectedCorner.x + 2, c.expectedCorner.y + 1})) << c.name;
    }
}

TEST_F(TemplateSearch, ToleranceIsInclusivePerChannel) {
    struct Case {
        const char* name;
        uint32_t picturePixel;
        int tolerance;
        bool found;
    };
    // 0xE0B020 is off from 0xFF9600 by 31, 26 and 32 per channel, all within 35.
    const Case cases[] = {
        {"every channel off by 2", 0xFD9802, 2, true},
        {"red off by 3", 0xFC9600, 2, false},
        {"blue off by 3", 0xFF9603, 2, false},
        {"raised tolerance", 0xE0B020, 35, true},
    };
    const Bitmap templ = Filled(1, 1, 0xFF9600);
    for (const Case& c : cases) {
        const Bitmap picture = Filled(3, 3, c.picturePixel);
        ColourTolerance = c.tolerance;
        Point found{-7, -7};
        EXPECT_EQ(FindTemplate(&picture, &templ, found), c.found) << c.name;
        if (!c.found) {
            EXPECT_EQ(found, (Point{-7, -7})) << c.name << ": point left unchanged";
        }
    }
}

TEST_F(TemplateSearch, PalettedPicturesCompareExactly) {
    Bitmap picture(5, 5, 8);
    picture.Palette()[1] = 0xFD9802;
    picture.Palette()[2] = 0xFF9600;
    // Entry 1 is two off per channel from the template colour, which a tolerance of 2 accepts in a
    // true-colour picture but not here.
    picture.Fill(1);
    const Bitmap templ = Filled(2, 2, 0xFF9600);
    Point found;
    EXPECT_FALSE(FindTemplate(&picture, &templ, found)) << "no tolerance for paletted pictures";
    picture.SetPixel(3, 1, 2);
    picture.SetPixel(4, 1, 2);
    picture.SetPixel(3, 2, 2);
    picture.SetPixel(4, 2, 2);
    ASSERT_TRUE(FindTemplate(&picture, &templ, found));
    // The 2 x 2 block of entry 2 starts at (3, 1), so its centre is (3 + 1, 1 + 1).
    EXPECT_EQ(found, (Point{4, 2}));
}

TEST_F(TemplateSearch, LargerTemplateOrMissingBitmapIsNotFound) {
    const Bitmap small = Filled(5, 5, 0);
    const Bitmap wide = Filled(6, 1, 0);
    Point found{1, 2};
    // A template wider than the picture fails even though the heights fit.
    EXPECT_FALSE(FindTemplate(&small, &wide, found));
    EXPECT_FALSE(FindTemplate(nullptr, &small, found));
    EXPECT_FALSE(FindTemplate(&small, nullptr, found));
    EXPECT_EQ(found, (Point{1, 2}));
}

TEST_F(TemplateSearch, InRectReportsWindowCoordinates) {
    const Bitmap templ = Pattern(3, 3);
    WindowSnapshot = std::make_unique<Bitmap>(WithStamps(100, 80, templ, {{60, 40}}));
    Point found;
    ASSERT_TRUE(FindTemplateInRect(0x4242, &templ, 50, 30, 90, 70, found));
    // The point comes back in window coordinates, not relative to the rect: stamp corner (60, 40)
    // plus (1, 1).
    EXPECT_EQ(found, (Point{61, 41}));
    // A rect from the origin to 40, 40 never reaches the stamp at (60, 40).
    EXPECT_FALSE(FindTemplateInRect(0x4242, &templ, 0, 0, 40, 40, found));
}

TEST_F(TemplateSearch, UnknownResourceIsNotFound) {
    WindowSnapshot = std::make_unique<Bitmap>(Filled(10, 10, 0));
    Point found{3, 3};
    // An unknown resource id gives no template, so the search fails and found keeps its value.
    EXPECT_FALSE(FindResourceTemplate(0x4242, 999999, 0, 0, 9, 9, found));
    EXPECT_EQ(found, (Point{3, 3}));
}

}  // namespace
