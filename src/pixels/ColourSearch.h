#pragma once

#include <cstdint>

#include "platform/Bitmap.h"
#include "platform/Platform.h"

// Colours here are COLORREF values (0x00BBGGRR); a pixel matches within a tolerance when each of red,
// green and blue differs by at most that much.

// Pixels of the bitmap that match the colour.
int CountColourPixels(const Bitmap* bitmap, uint32_t colour, int tolerance);

// CountColourPixels of CaptureRect(window, x1, y1, x2, y2).
int CountColourInRect(WindowHandle window, uint32_t colour, int x1, int y1, int x2, int y2, int tolerance);

// Finds an extreme pixel of the colour (ColourTolerance; exact for paletted bitmaps) in the
// rectangle x1 <= x < x2, y1 <= y < y2 (x2 and y2 included when inclusive), top-down coordinates.
// Axis 1 (rows): direction 0 the topmost row's leftmost match, 1 the bottommost row's leftmost.
// Axis 0 (columns): direction 0 the smallest x, 1 the largest x; the topmost among equal x.
// The rectangle is clamped to the bitmap; when it starts at or beyond the right or bottom edge the
// point is left unchanged, otherwise it is (-1, -1) when nothing matches.
bool FindColourEdge(const Bitmap* bitmap, uint32_t colour, int x1, int y1, int x2, int y2, int axis, int direction,
                    bool inclusive, Point& point);

// Makes a new bitmap in which every pixel matching the colour is exactly that colour and every
// other pixel is the background colour (paletted bitmaps take the nearest palette entries), and
// stores it in the handle, which releases what it held before (possibly the input bitmap itself).
// True when at least one pixel matched. When the input cannot be read the handle is untouched.
bool IsolateColour(const Bitmap* bitmap, uint32_t colour, uint32_t background, BitmapPtr& handle, int tolerance);
