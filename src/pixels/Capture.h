#pragma once

#include <cstdint>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Platform.h"

// Rectangles are inclusive: (x1, y1, x2, y2) is (x2 - x1 + 1) x (y2 - y1 + 1) pixels, and pixel
// (0, 0) of the result is (x1, y1). Every bitmap returned is owned by the caller.

// The last capture of the game window; reads of the game window are cut out of it.
// User-interface thread only.
extern BitmapPtr WindowSnapshot;
// Where WindowSnapshot lies in the game window: its top-left in window coordinates, and whether it
// holds only a part of the window (the part around a known game area). Reads outside a partial
// snapshot are captured from the screen instead.
extern Point WindowSnapshotOrigin;
extern bool WindowSnapshotPartial;
// When not empty, WindowSnapshot holds the screen's pixels only within these rectangles (in its own
// pixel coordinates, right and bottom exclusive); its other pixels mean nothing and are never read.
extern std::vector<Rect> WindowSnapshotParts;

// Whether the inclusive rectangle, in WindowSnapshot's own pixel coordinates, lies wholly in
// pixels it holds: inside it, and inside one of its parts when it has parts.
bool SnapshotHolds(int64_t left, int64_t top, int64_t right, int64_t bottom);

// Width and height of a bitmap; 0 x 0 for none.
Size BitmapSize(const Bitmap* bitmap);

// Captures a rectangle in the window's coordinates (relative to its outer rectangle; screen
// coordinates for the desktop window) from the screen. Null for an empty rectangle. For a window
// that does not exist the result is black and the success flag false.
BitmapPtr CaptureFromWindowDC(WindowHandle window, int x1, int y1, int x2, int y2, bool* success = nullptr);

// A copy of a rectangle of the source, in the source's format; pixels outside the source are 0.
// Null for no source or an empty rectangle.
BitmapPtr CropBitmap(const Bitmap* source, int x1, int y1, int x2, int y2);

// The desktop window captures the screen; any other window is read from WindowSnapshot (the
// handle itself is not used), so all reads of a cycle agree with its one capture. A read outside
// a partial snapshot is captured from the window on the screen.
BitmapPtr CaptureRect(WindowHandle window, int x1, int y1, int x2, int y2);
