#pragma once

#include <cstdint>
#include <vector>

#include "PracticeArt.h"
#include "PracticeGame.h"

namespace practice {

// A 0x00RRGGBB pixel buffer the renderer draws into; the game frame's top-left sits at origin.
struct Canvas {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;
    int originX = 0, originY = 0;
};

// Draws the practice game's frame at 1:1, every pixel the companion reads at its documented place.
class PracticeRenderer {
public:
    // The whole frame (kFrameWidth x kFrameHeight) into the canvas, clipped to it.
    static void Render(const PracticeGame& game, const Canvas& canvas);
    // Convenience: a fresh frame buffer of kFrameWidth x kFrameHeight pixels.
    static std::vector<uint32_t> RenderFrame(const PracticeGame& game);
    // A number in one digit face, left-aligned at left with its tallest digits ending on row bottom;
    // two blank columns between digits. Frame coordinates. Returns the x after the last digit.
    static int DrawNumber(const Canvas& canvas, int left, int bottom, int value, DigitFace face, uint32_t ink);
};

}  // namespace practice
