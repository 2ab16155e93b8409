#pragma once

#include <cstdint>

// The test window's colour at (x, y) as 0x00RRGGBB: red and green follow x and y, blue tells the
// 256-pixel tiles apart, so a pixel read from anywhere else cannot match by chance.
inline uint32_t PatternColour(int x, int y) {
    const uint32_t red = static_cast<uint32_t>(x) & 0xFF;
    const uint32_t green = static_cast<uint32_t>(y) & 0xFF;
    const uint32_t blue = (static_cast<uint32_t>(x / 256) * 29 + static_cast<uint32_t>(y / 256) * 71 + 17) & 0xFF;
    return (red << 16) | (green << 8) | blue;
}
