#pragma once

#include <cstdint>

#include "platform/Bitmap.h"
#include "platform/Platform.h"

// Byte order of one pixel in a shared frame, as the compositor hands it over. The alpha variants
// read as their padded twins: the desktop's pixels are opaque.
enum class PixelLayout { Bgrx, Rgbx, Xrgb, Xbgr, Bgr, Rgb };

int BytesPerPixel(PixelLayout layout);

// One frame in memory the compositor owns: rows top-down, stride in bytes.
struct FrameView {
    const uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    PixelLayout layout = PixelLayout::Bgrx;
};

// The pixels of rect (frame coordinates) as a 32-bit bitmap; what lies outside the frame is black.
// Empty for an empty rectangle.
Bitmap CopyFrameRect(const FrameView& frame, const Rect& rect);
