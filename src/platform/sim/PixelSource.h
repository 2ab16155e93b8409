#pragma once

#include <cstdint>
#include <functional>

#include "platform/Bitmap.h"

// Draws a simulated window's pixels. The canvas is a 32-bit bitmap of the window's outer size,
// already filled with the window's blank colour; the source paints what the window shows, in window
// coordinates (0, 0 is the top-left corner of the frame). Called on every capture that sees the
// window, so a live picture (a running game) simply renders its current frame.
using PixelSource = std::function<void(Bitmap& canvas)>;

// A window filled with one colour (0x00RRGGBB).
PixelSource SolidPixels(uint32_t rgb);

// A fixed picture drawn at the window's top-left corner; the rest keeps the blank colour.
PixelSource PicturePixels(Bitmap picture);

// Copies the source picture onto the target with its top-left corner at (x, y), clipped to the
// target. Both are read as colours (0x00RRGGBB), so paletted pictures work too.
void DrawPicture(Bitmap& target, const Bitmap& picture, int x, int y);
