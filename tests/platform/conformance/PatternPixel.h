#pragma once

#include <cstdint>

// The colour (0x00RRGGBB) of client pixel (x, y) of the conformance suite's test window with the
// given seed. Neighbours, rows and windows all differ, so a shifted, mirrored or wrong window's
// capture never matches. Apart from DesktopDriver.h so that a test window's own program can paint it.
inline uint32_t PatternPixel(int seed, int x, int y) {
    const auto r = static_cast<uint32_t>((x * 37 + y * 11 + seed * 101) & 0xFF);
    const auto g = static_cast<uint32_t>((x * 5 + y * 53 + seed * 29) & 0xFF);
    const auto b = static_cast<uint32_t>(((x ^ y) + seed * 71) & 0xFF);
    return (r << 16) | (g << 8) | b;
}
