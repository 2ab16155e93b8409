#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/SolverRun.h"
#include "platform/sim/SimDesktop.h"
#include "pixels/BmpFile.h"
#include "screen/GameScreen.h"
#include "pixels/Rgb.h"

// The simulated desktop, also counting the calls the program makes of it: one capture per cycle and
// one input record per SendInput call are rules of the game screen.
class CountingDesktop : public SimDesktop {
public:
    using SimDesktop::SimDesktop;
    Bitmap CaptureScreen(const Rect& screen) override {
        ++captures;
        return SimDesktop::CaptureScreen(screen);
    }
    unsigned SendInput(const std::vector<InputRecord>& records) override {
        sendInputSizes.push_back(records.size());
        return SimDesktop::SendInput(records);
    }

    int captures = 0;
    std::vector<std::size_t> sendInputSizes;
};

// A counting desktop as the current platform and fresh process-wide game-screen state around each
// test.
class GameScreenTest : public testing::Test {
protected:
    GameScreenTest() {
        SetCurrentPlatform(&desktop);
        GameScreen::ResetProcessState();
        Solver().Reset();
    }
    ~GameScreenTest() override {
        GameScreen::ResetProcessState();
        Solver().Reset();
        SetCurrentPlatform(nullptr);
    }

    WindowHandle AddWindow(const std::string& title, const std::string& className, Rect rect) {
        SimWindowSpec spec;
        spec.title = title;
        spec.className = className;
        spec.rect = rect;
        return desktop.CreateWindow(spec);
    }

    CountingDesktop desktop;
};

// Pictures of the game's markers drawn onto a window canvas, in window coordinates.
namespace marker_art {

inline void FillBox(Bitmap& canvas, int x1, int y1, int x2, int y2, uint32_t rgb) {
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            canvas.SetPixel(x, y, rgb);
        }
    }
}

// A resource picture with its centre (as the template search reports it) at (cx, cy).
inline void DrawResource(Bitmap& canvas, int id, int cx, int cy) {
    const BitmapPtr picture = LoadResourceBitmap(id);
    ASSERT_TRUE(picture) << id;
    DrawPicture(canvas, *picture, cx - picture->Width() / 2, cy - picture->Height() / 2);
}

// What confirms a primary marker: the dark panel to its right and the orange below it.
inline void DrawPanel(Bitmap& canvas, int mx, int my, uint32_t panel = 0x212121) {
    FillBox(canvas, mx + 35, my - 8, mx + 140, my + 10, panel);
}
inline void DrawOrangeBelow(Bitmap& canvas, int mx, int my) {
    FillBox(canvas, mx + 20, my + 12, mx + 30, my + 28, 0xFF9600);
}
inline void DrawOrangeAbove(Bitmap& canvas, int mx, int my) {
    FillBox(canvas, mx + 20, my - 23, mx + 30, my - 7, 0xFF9600);
}

// The whole primary marker as the game draws it.
inline void DrawMarker(Bitmap& canvas, int mx, int my, int id = 998) {
    DrawResource(canvas, id, mx, my);
    DrawPanel(canvas, mx, my);
    DrawOrangeBelow(canvas, mx, my);
}

}  // namespace marker_art
