/*
 * Checks colour searches on a 12 x 10 white picture with five ink pixels. The searches find the
 * extreme ink pixel along an axis, count pixels near a colour, and isolate a colour into a new
 * bitmap held by a caller's handle. Colours are passed in the form given by RgbToColourRef, while
 * pixels hold RGB or palette indices. Paletted pictures must give the same answers as 24-bit ones.
 */
#include "PixelFixtures.h"
#include "pixels/ColourSearch.h"

namespace {

constexpr uint32_t kInk = 0x3366CC;                 // RGB of the marked pixels
constexpr uint32_t kInkRef = RgbToColourRef(kInk);  // the same as a colour argument
constexpr uint32_t kPaper = 0xFFFFFF;

// 12 x 10 paper with ink at (4, 2), (8, 2), (2, 5), (9, 7), (2, 8).
Bitmap Marked(int bitsPerPixel = 24) {
    Bitmap b(12, 10, bitsPerPixel);
    uint32_t ink = kInk;
    // Paletted pictures put paper at entry 0 and ink at entry 1, so marked pixels hold index 1
    // rather than an RGB value.
    if (b.IsPaletted()) {
        b.Palette()[0] = kPaper;
        b.Palette()[1] = kInk;
        ink = 1;
    } else {
        b.Fill(kPaper);
    }
    for (Point p : {Point{4, 2}, Point{8, 2}, Point{2, 5}, Point{9, 7}, Point{2, 8}}) {
        b.SetPixel(p.x, p.y, ink);
    }
    return b;
}

struct EdgeCase {
    const char* name;
    int axis;
    int direction;
    Point expected;
};

// Axis 1 searches by row and axis 0 by column; direction 0 takes the smallest value and 1 the
// largest. Ties go to the earliest in the other coordinate, so (2, 5) beats (2, 8) for smallest x.
const EdgeCase kEdgeCases[] = {
    {"topmost row, leftmost in it", 1, 0, {4, 2}},
    {"bottommost row, leftmost in it", 1, 1, {2, 8}},
    {"smallest x, topmost of equals", 0, 0, {2, 5}},
    {"largest x", 0, 1, {9, 7}},
};

TEST(FindColourEdge, FindsEachExtreme) {
    const Bitmap picture = Marked();
    for (const EdgeCase& c : kEdgeCases) {
        Point found;
        // The inclusive rectangle 0..11 by 0..9 covers the whole picture.
        ASSERT_TRUE(FindColourEdge(&picture, kInkRef, 0, 0, 11, 9, c.axis, c.direction, true, found)) << c.name;
        EXPECT_EQ(found, c.expected) << c.name;
    }
}

TEST(FindColourEdge, PalettedPictureGivesTheSameResult) {
    const Bitmap direct = Marked(24);
    for (int bits : {1, 4, 8}) {
        const Bitmap paletted = Marked(bits);
        for (const EdgeCase& c : kEdgeCases) {
            Point a;
            Point b;
            // Uses a narrower rectangle and the other flag value; only agreement between the two
            // pictures is checked.
            EXPECT_EQ(FindColourEdge(&direct, kInkRef, 1, 1, 10, 9, c.axis, c.direction, false, a),
                      FindColourEdge(&paletted, kInkRef, 1, 1, 10, 9, c.axis, c.direction, false, b));
            EXPECT_EQ(a, b) << bits << " bits, " << c.name;
        }
    }
}

TEST(FindColourEdge, RectangleIsClampedToThePicture) {
    const Bitmap picture = Marked();
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        bool found;
        Point expected;
    };
    // All cases use axis 0, direction 1, which finds the largest x. In the first case (8, 2) lies
    // above y = 3, so (9, 7) stays. The second clamps to 0..3 by 0..9, where (2, 5) and (2, 8) tie
    // and the topmost wins. A start outside the picture returns false and leaves found at (-5,
    // -5), while an in-picture rectangle with no ink writes (-1, -1).
    const Case cases[] = {
        {"past the right and bottom edges", 5, 3, 500, 500, true, {9, 7}},
        {"negative start clamps to 0", -20, -20, 3, 20, true, {2, 5}},
        {"x1 at the width", 12, 0, 20, 9, false, {-5, -5}},
        {"y1 beyond the height", 0, 40, 11, 90, false, {-5, -5}},
        {"nothing inside sets (-1, -1)", 5, 3, 8, 6, false, {-1, -1}},
    };
    for (const Case& c : cases) {
        Point found{-5, -5};
        EXPECT_EQ(FindColourEdge(&picture, kInkRef, c.x1, c.y1, c.x2, c.y2, 0, 1, false, found), c.found) << c.name;
        EXPECT_EQ(found, c.expected) << c.name;
    }
}

TEST(FindColourEdge, UnknownAxisFindsNothing) {
    const Bitmap picture = Marked();
    Point found;
    EXPECT_FALSE(FindColourEdge(&picture, kInkRef, 0, 0, 11, 9, 2, 0, true, found));
    EXPECT_FALSE(FindColourEdge(&picture, kInkRef, 0, 0, 11, 9, 1, 5, true, found));
    // An unknown axis or direction still writes (-1, -1) into found.
    EXPECT_EQ(found, (Point{-1, -1}));
}

TEST(CountColourPixels, CountsWithinTolerance) {
    Bitmap picture = Marked();
    // 0x3669C9 differs from 0x3366CC by 3 in each channel, so it is counted only once the
    // tolerance reaches 3.
    picture.SetPixel(0, 0, 0x3669C9);  // every channel off by 3
    EXPECT_EQ(CountColourPixels(&picture, kInkRef, 0), 5);
    EXPECT_EQ(CountColourPixels(&picture, kInkRef, 3), 6);
    const Bitmap paletted = Marked(8);
    EXPECT_EQ(CountColourPixels(&paletted, kInkRef, 0), 5);
    EXPECT_EQ(CountColourPixels(nullptr, kInkRef, 0), 0);
}

TEST(IsolateColour, SameHandleInAndOutLeavesOnlyTheNewBitmap) {
    // LiveCount tracks how many Bitmap objects are alive, which shows whether a replaced bitmap
    // was freed.
    const long before = Bitmap::LiveCount();
    {
        BitmapPtr handle = std::make_unique<Bitmap>(Marked());
        // 0x3467CB is within 1 of the ink in every channel, inside the tolerance of 2 passed
        // below.
        handle->SetPixel(0, 0, 0x3467CB);
        const Bitmap* input = handle.get();
        // The count ends one above its starting value, so the new bitmap is alive and the one the
        // handle held before is gone.
        ASSERT_TRUE(IsolateColour(input, kInkRef, RgbToColourRef(0x000000), handle, 2));
        EXPECT_EQ(Bitmap::LiveCount(), before + 1);
        EXPECT_EQ(handle->Pixel(0, 0), kInk) << "near colours become exactly the colour";
        EXPECT_EQ(handle->Pixel(4, 2), kInk);
        EXPECT_EQ(handle->Pixel(1, 0), 0u);
    }
    EXPECT_EQ(Bitmap::LiveCount(), before);
}

TEST(IsolateColour, SeparateOutputReplacesWhatTheHandleHeld) {
    const Bitmap input = Filled(4, 4, kPaper);
    BitmapPtr handle = std::make_unique<Bitmap>(1, 1);
    const long before = Bitmap::LiveCount();
    // Even with no match, the call returns false but still gives the handle a bitmap filled with
    // the background colour. The unchanged live count shows the old 1 x 1 bitmap was freed.
    EXPECT_FALSE(IsolateColour(&input, kInkRef, RgbToColourRef(0x00FF00), handle, 0)) << "no pixel matched";
    EXPECT_EQ(Bitmap::LiveCount(), before);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->Pixel(3, 3), 0x00FF00u);
    EXPECT_EQ(input.Pixel(3, 3), kPaper) << "input untouched";
}

TEST(IsolateColour, PalettedPictureTakesNearestEntries) {
    Bitmap picture = Marked(8);
    picture.Palette()[2] = 0x102030;
    BitmapPtr handle;
    // The background 0x112131 is not in the palette, so the 8-bit output uses entry 2, 0x102030,
    // as the closest.
    ASSERT_TRUE(IsolateColour(&picture, kInkRef, RgbToColourRef(0x112131), handle, 0));
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->BitsPerPixel(), 8);
    EXPECT_EQ(handle->Pixel(4, 2), 1u);
    EXPECT_EQ(handle->Pixel(0, 0), 2u) << "background maps to the nearest entry";
}

TEST(IsolateColour, UnreadableInputLeavesTheHandleAlone) {
    BitmapPtr handle = std::make_unique<Bitmap>(2, 2);
    const Bitmap* held = handle.get();
    // A null input fails without touching the handle, which keeps the same bitmap.
    EXPECT_FALSE(IsolateColour(nullptr, kInkRef, 0, handle, 0));
    EXPECT_EQ(handle.get(), held);
}

using ColourInRect = PixelTest;

TEST_F(ColourInRect, CountsInTheSnapshotRectangle) {
    WindowSnapshot = std::make_unique<Bitmap>(Marked());
    // 0x77 is not the desktop window, so the count comes from WindowSnapshot. The inclusive 0..5
    // square holds ink at (4, 2) and (2, 5).
    EXPECT_EQ(CountColourInRect(0x77, kInkRef, 0, 0, 5, 5, 0), 2);
}

}  // namespace
