// White is the transparent colour of CTransBmp, at natural size and stretched.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/Bitmap.h"
#include "winui/CTransBmp.h"

namespace {

// The tests draw a 4 × 4 picture onto a background that is neither white nor blue. Any pixel that
// still reads back as kBackground therefore shows the picture's white was skipped, and was not
// painted white.
constexpr COLORREF kBackground = RGB(200, 30, 40);

// A memory context with a 40 × 40 bitmap filled with the background colour.
struct Canvas {
    // Both the context and the bitmap are made compatible with the screen, and the screen DC is
    // released once both exist. The bitmap is then filled with kBackground, so every pixel the
    // picture does not paint reads back as that colour.
    Canvas() {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, 40, 40);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(kBackground);
        RECT all{0, 0, 40, 40};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    // The original object is selected back first, because GDI will not delete a bitmap while a
    // context still has it selected.
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

// 4 × 4: white with a blue 2 × 2 square in its top-left corner.
Bitmap Picture() {
    Bitmap b(4, 4);
    b.Fill(0xFFFFFF);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) b.SetPixel(x, y, 0x0000FF);
    }
    return b;
}

TEST(CTransBmp, WhiteLetsTheTargetThroughAndTheRestIsDrawn) {
    CTransBmp picture;
    ASSERT_TRUE(picture.SetPicture(Picture()));
    EXPECT_EQ(picture.GetSize().cx, 4);
    Canvas canvas;
    picture.Draw(canvas.dc, 10, 10);
    // At the offset (10, 10), the blue square covers pixels 10–11 on both axes. (12, 12) and (13,
    // 10) are white picture pixels and must show the background, while (9, 9) lies outside the
    // picture.
    EXPECT_EQ(GetPixel(canvas.dc, 10, 10), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(canvas.dc, 11, 11), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(canvas.dc, 12, 12), kBackground);
    EXPECT_EQ(GetPixel(canvas.dc, 13, 10), kBackground);
    EXPECT_EQ(GetPixel(canvas.dc, 9, 9), kBackground);
}

TEST(CTransBmp, StretchedDrawingKeepsTheTransparency) {
    CTransBmp picture;
    ASSERT_TRUE(picture.SetPicture(Picture()));
    Canvas canvas;
    // Stretching 4 to 20 scales by 5, so the blue square covers 0–9. (2, 2) is blue, (15, 15) maps
    // to white source pixel 3 and shows the background, and (25, 25) lies outside the 20 × 20
    // target.
    picture.StretchDraw(canvas.dc, 0, 0, 20, 20);
    EXPECT_EQ(GetPixel(canvas.dc, 2, 2), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(canvas.dc, 15, 15), kBackground);
    EXPECT_EQ(GetPixel(canvas.dc, 25, 25), kBackground);
}

TEST(CTransBmp, AnEmptyPictureDrawsNothing) {
    CTransBmp picture;
    EXPECT_TRUE(picture.IsEmpty());
    // A default Bitmap is rejected, so the picture stays empty, and both draw calls must leave the
    // canvas untouched.
    EXPECT_FALSE(picture.SetPicture(Bitmap()));
    Canvas canvas;
    picture.Draw(canvas.dc, 0, 0);
    picture.StretchDraw(canvas.dc, 0, 0, 40, 40);
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), kBackground);
}

}  // namespace
