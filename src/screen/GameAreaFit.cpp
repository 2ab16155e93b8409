/*
 * Clips the game window to the screen and checks that every part the program reads or clicks lies
 * inside the clipped rectangle.
 */
#include "screen/GameAreaFit.h"

#include <algorithm>

RegionRect GameAreaFit::VisiblePart(const Rect& window, Size screen) {
    // A screen of no known size clips nothing.
    if (screen.width <= 0 || screen.height <= 0) {
        return {0, 0, window.Width() - 1, window.Height() - 1};
    }
    const int left = std::max(window.left, 0);
    const int top = std::max(window.top, 0);
    const int right = std::min(window.right, screen.width);
    const int bottom = std::min(window.bottom, screen.height);
    // Window right and bottom are exclusive, hence the - 1. A window spanning 100..400 on a
    // 300-wide screen gives x1 0 and x2 199.
    return {left - window.left, top - window.top, right - 1 - window.left, bottom - 1 - window.top};
}

bool GameAreaFit::Fits(std::span<const RegionRect> parts, const RegionRect& visible) {
    return std::all_of(parts.begin(), parts.end(), [&](const RegionRect& r) {
        return r.x1 >= visible.x1 && r.y1 >= visible.y1 && r.x2 <= visible.x2 && r.y2 <= visible.y2;
    });
}
