#include "platform/wayland/FrameCopy.h"

#include <algorithm>
#include <cstring>

namespace {

// Where red, green and blue sit inside one pixel's bytes.
struct ChannelOffsets {
    int red;
    int green;
    int blue;
};

ChannelOffsets OffsetsOf(PixelLayout layout) {
    switch (layout) {
        case PixelLayout::Bgrx:
        case PixelLayout::Bgr:
            return {2, 1, 0};
        case PixelLayout::Rgbx:
        case PixelLayout::Rgb:
            return {0, 1, 2};
        case PixelLayout::Xrgb:
            return {1, 2, 3};
        case PixelLayout::Xbgr:
            return {3, 2, 1};
    }
    return {2, 1, 0};
}

void CopyRow(const uint8_t* source, uint32_t* target, int count, PixelLayout layout) {
    if (layout == PixelLayout::Bgrx) {
        // The bitmap's own byte order: one copy, then the padding byte cleared.
        std::memcpy(target, source, static_cast<size_t>(count) * 4);
        for (int i = 0; i < count; ++i) {
            target[i] &= 0x00FFFFFFu;
        }
        return;
    }
    const int step = BytesPerPixel(layout);
    const ChannelOffsets o = OffsetsOf(layout);
    for (int i = 0; i < count; ++i, source += step) {
        target[i] = (uint32_t{source[o.red]} << 16) | (uint32_t{source[o.green]} << 8) | uint32_t{source[o.blue]};
    }
}

}  // namespace

int BytesPerPixel(PixelLayout layout) {
    return layout == PixelLayout::Bgr || layout == PixelLayout::Rgb ? 3 : 4;
}

Bitmap CopyFrameRect(const FrameView& frame, const Rect& rect) {
    if (rect.Width() <= 0 || rect.Height() <= 0) {
        return Bitmap();
    }
    const int left = std::clamp(rect.left, 0, std::max(frame.width, 0));
    const int right = std::clamp(rect.right, 0, std::max(frame.width, 0));
    const int top = std::clamp(rect.top, 0, std::max(frame.height, 0));
    const int bottom = std::clamp(rect.bottom, 0, std::max(frame.height, 0));
    const bool covered =
        frame.data != nullptr && left == rect.left && right == rect.right && top == rect.top && bottom == rect.bottom;
    Bitmap bitmap = covered ? Bitmap::ForOverwrite(rect.Width(), rect.Height()) : Bitmap(rect.Width(), rect.Height());
    if (frame.data == nullptr || left >= right || top >= bottom) {
        return bitmap;
    }
    const size_t pixelBytes = static_cast<size_t>(BytesPerPixel(frame.layout));
    for (int y = top; y < bottom; ++y) {
        const uint8_t* source = frame.data + static_cast<size_t>(y) * static_cast<size_t>(frame.stride) +
                                static_cast<size_t>(left) * pixelBytes;
        CopyRow(source, bitmap.Row(y - rect.top) + (left - rect.left), right - left, frame.layout);
    }
    return bitmap;
}
