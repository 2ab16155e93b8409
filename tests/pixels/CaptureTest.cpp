/*
 * Checks capture on the simulated desktop of the PixelTest fixture. Rectangles include both
 * corners, window captures count from the window's outer rectangle, and handles other than the
 * desktop window are cut from WindowSnapshot instead of the screen. Cropping keeps the source
 * format and fills outside pixels with zero.
 */
#include "PixelFixtures.h"

namespace {

using Capture = PixelTest;

TEST_F(Capture, OnePixelRectangleHoldsThatPixel) {
    // Corners are inclusive, so (10, 20) to (10, 20) is a single pixel.
    const BitmapPtr shot = CaptureRect(desktop.DesktopWindow(), 10, 20, 10, 20);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(BitmapSize(shot.get()), (Size{1, 1}));
    EXPECT_EQ(shot->Pixel(0, 0), Gradient(10, 20));
}

TEST_F(Capture, WindowCoordinatesStartAtTheOuterRectangle) {
    SimWindowSpec spec;
    spec.rect = {100, 50, 200, 150};
    spec.pixels = [](Bitmap& canvas) { canvas.SetPixel(3, 4, 0xABCDEF); };
    const WindowHandle w = desktop.CreateWindow(spec);
    bool ok = false;
    // Canvas pixel (3, 4) is at window coordinates (3, 4), so the 3 x 3 capture from (3, 4) to (5,
    // 6) starts with it.
    const BitmapPtr shot = CaptureFromWindowDC(w, 3, 4, 5, 6, &ok);
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(ok);
    EXPECT_EQ(BitmapSize(shot.get()), (Size{3, 3}));
    EXPECT_EQ(shot->Pixel(0, 0), 0xABCDEFu);
}

TEST_F(Capture, VanishedWindowGivesBlackAndFailure) {
    bool ok = true;
    // A handle never created on the desktop still yields a bitmap, here at least 2 x 2 and black,
    // with ok cleared.
    const BitmapPtr shot = CaptureFromWindowDC(0x999999, 0, 0, 1, 1, &ok);
    ASSERT_NE(shot, nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(shot->Pixel(1, 1), 0u);
}

TEST_F(Capture, EmptyOrReversedRectangleGivesNoBitmap) {
    EXPECT_EQ(CaptureRect(desktop.DesktopWindow(), 5, 5, 4, 9), nullptr);
    // The first rectangle has x2 before x1. The second spans INT32_MIN to INT32_MAX, a width that
    // does not fit in 32 bits.
    EXPECT_EQ(CaptureRect(desktop.DesktopWindow(), INT32_MIN, 0, INT32_MAX, 0), nullptr);
    EXPECT_EQ(CropBitmap(nullptr, 0, 0, 1, 1), nullptr);
}

TEST_F(Capture, OtherWindowsAreCutFromTheSnapshotNotTheScreen) {
    EXPECT_EQ(CaptureRect(0x1234, 0, 0, 3, 3), nullptr) << "no snapshot yet";
    WindowSnapshot = std::make_unique<Bitmap>(GradientBitmap(40, 30));
    // With the desktop blacked out, the checked pixels still match the gradient, which shows the
    // part comes from the snapshot.
    desktop.SetDesktopColour(0x000000);
    const BitmapPtr part = CaptureRect(0x1234, 5, 6, 9, 8);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(BitmapSize(part.get()), (Size{5, 3}));
    EXPECT_EQ(part->Pixel(0, 0), Gradient(5, 6));
    EXPECT_EQ(part->Pixel(4, 2), Gradient(9, 8));
}

TEST_F(Capture, CropKeepsFormatAndBlackensWhatLiesOutside) {
    Bitmap source(4, 4, 8);
    source.Palette()[7] = 0x112233;
    source.Fill(7);
    // The rectangle (2, -1) to (5, 2) is 4 x 4, but the source only has columns 2 and 3 and rows 0
    // to 2 within it. Crop row 0 and crop column 3 therefore come out as 0.
    const BitmapPtr crop = CropBitmap(&source, 2, -1, 5, 2);
    ASSERT_NE(crop, nullptr);
    EXPECT_EQ(crop->BitsPerPixel(), 8);
    EXPECT_EQ(crop->Palette()[7], 0x112233u);
    EXPECT_EQ(crop->Pixel(0, 1), 7u);
    EXPECT_EQ(crop->Pixel(0, 0), 0u) << "row -1 is outside";
    EXPECT_EQ(crop->Pixel(3, 1), 0u) << "column 5 is outside";
}

TEST_F(Capture, ScreenCaptureSeesOnlyWhatIsOnTop) {
    SimWindowSpec spec;
    spec.rect = {0, 0, 50, 50};
    spec.pixels = SolidPixels(0x00FF00);
    desktop.CreateWindow(spec);
    spec.rect = {25, 25, 75, 75};
    spec.pixels = SolidPixels(0x0000FF);
    desktop.CreateWindow(spec);
    const BitmapPtr shot = CaptureRect(desktop.DesktopWindow(), 20, 20, 30, 30);
    // The second window was created later and lies on top. Crop (0, 0) is screen (20, 20), inside
    // only the first window, while crop (10, 10) is screen (30, 30), covered by both.
    EXPECT_EQ(shot->Pixel(0, 0), 0x00FF00u);
    EXPECT_EQ(shot->Pixel(10, 10), 0x0000FFu);
}

}  // namespace
