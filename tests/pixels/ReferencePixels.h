#pragma once

#include <cstdint>

#include "platform/Bitmap.h"
#include "platform/Platform.h"
#include "pixels/CxImage.h"

// The pixel searches written the plain way, straight from the DIB rows: the oracles the fast
// versions are checked against, and the baseline their benchmarks compare with.
namespace reference {

inline bool Within(RgbQuad a, RgbQuad b, int tolerance) {
    auto close = [tolerance](uint8_t x, uint8_t y) { return (x > y ? x - y : y - x) <= tolerance; };
    return close(a.blue, b.blue) && close(a.green, b.green) && close(a.red, b.red);
}

// Every candidate in raster order, each compared pixel by pixel from its top row.
inline bool FindTemplate(const Bitmap* picture, const Bitmap* templ, int tolerance, Point& point) {
    CxImage image;
    CxImage pattern;
    if (!image.LoadFromBitmap(picture) || !pattern.LoadFromBitmap(templ)) {
        return false;
    }
    const int W = image.Width();
    const int H = image.Height();
    const int w = pattern.Width();
    const int h = pattern.Height();
    if (w > W || h > H || tolerance < 0) {
        return false;
    }
    const bool exact = image.IsPaletted() || pattern.IsPaletted();
    for (int cy = 0; cy <= H - h; ++cy) {
        for (int cx = 0; cx <= W - w; ++cx) {
            bool match = true;
            for (int ty = 0; ty < h && match; ++ty) {
                for (int tx = 0; tx < w && match; ++tx) {
                    // PixelAt counts rows from the bottom.
                    const RgbQuad t = pattern.PixelAt(tx, h - 1 - ty);
                    const RgbQuad p = image.PixelAt(cx + tx, H - 1 - (cy + ty));
                    match = exact ? t.SameColour(p) : Within(t, p, tolerance);
                }
            }
            if (match) {
                point = {cx + w / 2, cy + h / 2};
                return true;
            }
        }
    }
    return false;
}

// One byte at a time with the 256-entry table, complementing the register after every byte.
inline uint32_t SignBytes(const uint8_t* bytes, size_t count, uint32_t value = 0xFFFFFFFF) {
    static const auto table = [] {
        struct Table {
            uint32_t entry[256];
        } t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t.entry[i] = c;
        }
        return t;
    }();
    for (size_t i = 0; i < count; ++i) {
        value = ~(table.entry[(value ^ bytes[i]) & 0xFF] ^ (value >> 8));
    }
    return value;
}

// The signature of a bitmap through its DIB rows, top row first, padding left out.
inline bool RegionSignature(const Bitmap* bitmap, uint32_t& value) {
    CxImage image;
    if (!image.LoadFromBitmap(bitmap)) {
        return false;
    }
    if (image.IsPaletted()) {
        value = 0xFFFFFFFF;
        return true;
    }
    uint32_t sum = 0xFFFFFFFF;
    for (int row = image.Height() - 1; row >= 0; --row) {
        sum = SignBytes(image.RowBits(row), static_cast<size_t>(image.Width()) * 3, sum);
    }
    value = sum;
    return true;
}

}  // namespace reference
