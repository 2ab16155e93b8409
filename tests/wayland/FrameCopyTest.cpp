/*
 * Tests CopyFrameRect, which copies a rectangle of a frame in any of six byte layouts into a
 * Bitmap of 0x00RRGGBB pixels. MakeFrame builds a 5 x 3 frame whose colours follow a formula, with
 * padding bytes and an odd row stride that would show any wrong offset. Expected gives the pixel
 * the copy must yield. Rectangles are given as left, top, right, bottom, with right and bottom
 * exclusive, as the sizes checked show. The tests cover every layout, rectangles partly or wholly
 * outside the frame, a frame with no data and an empty rectangle.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/wayland/FrameCopy.h"

namespace {

// A 5 x 3 frame in the given layout whose pixel (x, y) is red x*40+1, green y*50+2, blue x+y+3, with
// a stride wider than the row and the padding filled with a value that must never be read.
struct TestFrame {
    std::vector<uint8_t> bytes;
    // The view points into bytes, so a copy of a TestFrame would still view the original's buffer;
    // the tests only receive frames by return.
    FrameView view;
};

// For example, (2, 1) has red 81, green 52 and blue 6, which gives 0x513406.
uint32_t Expected(int x, int y) {
    return (static_cast<uint32_t>(x * 40 + 1) << 16) | (static_cast<uint32_t>(y * 50 + 2) << 8) |
           static_cast<uint32_t>(x + y + 3);
}

TestFrame MakeFrame(PixelLayout layout) {
    TestFrame frame;
    const int width = 5;
    const int height = 3;
    const int bpp = BytesPerPixel(layout);
    // Seven spare bytes make the stride, for example 5*4 + 7 = 27, differ from width times bytes
    // per pixel and not be a multiple of 4. A copy that ignores the stride then reads wrong
    // colours from the second row on.
    const int stride = width * bpp + 7;
    frame.bytes.assign(static_cast<size_t>(stride) * height, 0xEE);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t r = static_cast<uint8_t>(x * 40 + 1);
            const uint8_t g = static_cast<uint8_t>(y * 50 + 2);
            const uint8_t b = static_cast<uint8_t>(x + y + 3);
            // The filler byte must never reach the result, since Expected leaves the top byte 0.
            const uint8_t pad = 0xAB;
            uint8_t* p = frame.bytes.data() + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * bpp;
            switch (layout) {
                case PixelLayout::Bgrx:
                    p[0] = b, p[1] = g, p[2] = r, p[3] = pad;
                    break;
                case PixelLayout::Rgbx:
                    p[0] = r, p[1] = g, p[2] = b, p[3] = pad;
                    break;
                case PixelLayout::Xrgb:
                    p[0] = pad, p[1] = r, p[2] = g, p[3] = b;
                    break;
                case PixelLayout::Xbgr:
                    p[0] = pad, p[1] = b, p[2] = g, p[3] = r;
                    break;
                case PixelLayout::Bgr:
                    p[0] = b, p[1] = g, p[2] = r;
                    break;
                case PixelLayout::Rgb:
                    p[0] = r, p[1] = g, p[2] = b;
                    break;
            }
        }
    }
    // Field order is data, width, height, stride, layout.
    frame.view = {frame.bytes.data(), width, height, stride, layout};
    return frame;
}

TEST(FrameCopy, EveryLayoutReadsAsTheSameColours) {
    const PixelLayout layouts[] = {PixelLayout::Bgrx, PixelLayout::Rgbx, PixelLayout::Xrgb,
                                   PixelLayout::Xbgr, PixelLayout::Bgr,  PixelLayout::Rgb};
    for (const PixelLayout layout : layouts) {
        const TestFrame frame = MakeFrame(layout);
        const Bitmap bitmap = CopyFrameRect(frame.view, {0, 0, 5, 3});
        ASSERT_EQ(bitmap.Width(), 5);
        ASSERT_EQ(bitmap.Height(), 3);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                EXPECT_EQ(bitmap.Pixel(x, y), Expected(x, y))
                    << "layout " << static_cast<int>(layout) << " at " << x << "," << y;
            }
        }
    }
}

// Pixels inside the frame must match Expected and all others must be 0. For example, {-2, -1, 2,
// 2} gives a 4 x 3 bitmap whose pixel (2, 1) is frame pixel (0, 0).
TEST(FrameCopy, PartsOutsideTheFrameAreBlack) {
    const TestFrame frame = MakeFrame(PixelLayout::Bgrx);
    struct Case {
        const char* name;
        Rect rect;
    };
    const Case cases[] = {
        {"inner", {1, 1, 4, 3}},
        {"over the left and top", {-2, -1, 2, 2}},
        {"over the right and bottom", {3, 2, 8, 6}},
        {"around it", {-1, -1, 6, 4}},
        {"beside it", {9, 0, 12, 2}},
    };
    for (const Case& c : cases) {
        const Bitmap bitmap = CopyFrameRect(frame.view, c.rect);
        ASSERT_EQ(bitmap.Width(), c.rect.Width()) << c.name;
        for (int y = 0; y < bitmap.Height(); ++y) {
            for (int x = 0; x < bitmap.Width(); ++x) {
                const int fx = c.rect.left + x;
                const int fy = c.rect.top + y;
                const bool inside = fx >= 0 && fy >= 0 && fx < 5 && fy < 3;
                EXPECT_EQ(bitmap.Pixel(x, y), inside ? Expected(fx, fy) : 0u) << c.name << " at " << fx << "," << fy;
            }
        }
    }
}

TEST(FrameCopy, NoFrameYetReadsBlackAndAnEmptyRectangleReadsNothing) {
    // A default FrameView has no data, yet the copy still has the rectangle's 3 x 2 size, all
    // black.
    const Bitmap black = CopyFrameRect(FrameView{}, {0, 0, 3, 2});
    ASSERT_EQ(black.Width(), 3);
    EXPECT_EQ(black.Pixel(2, 1), 0u);
    // Right equal to left gives zero width, so nothing is copied even though the frame has data.
    EXPECT_TRUE(CopyFrameRect(MakeFrame(PixelLayout::Rgb).view, {2, 2, 2, 5}).Empty());
}

}  // namespace
