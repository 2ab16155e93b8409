#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/Bitmap.h"
#include "platform/sim/SimDesktop.h"
#include "pixels/Capture.h"
#include "pixels/Rgb.h"

// A 24-bit bitmap of one colour (0x00RRGGBB).
inline Bitmap Filled(int width, int height, uint32_t rgb) {
    Bitmap b(width, height, 24);
    b.Fill(rgb);
    return b;
}

// Every pixel a different colour, so a misplaced read shows.
inline uint32_t Gradient(int x, int y) {
    return (static_cast<uint32_t>(x & 0xFF) << 16) | ((y & 0xFF) << 8) | ((x ^ y) & 0xFF);
}

inline Bitmap GradientBitmap(int width, int height, int bitsPerPixel = 24) {
    Bitmap b(width, height, bitsPerPixel);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            b.SetPixel(x, y, Gradient(x, y));
        }
    }
    return b;
}

// A simulated desktop as the current platform, and a clean snapshot and tolerance around each test.
class PixelTest : public testing::Test {
protected:
    PixelTest() : desktop({320, 200}) {
        desktop.SetDesktopPixels([](Bitmap& canvas) {
            for (int y = 0; y < canvas.Height(); ++y) {
                for (int x = 0; x < canvas.Width(); ++x) {
                    canvas.SetPixel(x, y, Gradient(x, y));
                }
            }
        });
        SetCurrentPlatform(&desktop);
    }
    ~PixelTest() override {
        SetCurrentPlatform(nullptr);
        WindowSnapshot.reset();
        ColourTolerance = 2;
    }

    SimDesktop desktop;
};
