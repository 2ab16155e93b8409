#pragma once

#include <cstdint>

// An inclusive rectangle in window coordinates: (x1, y1) and (x2, y2) are both inside it, as the
// capture and search functions take their rectangles.
struct RegionRect {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    friend bool operator==(const RegionRect&, const RegionRect&) = default;
};
