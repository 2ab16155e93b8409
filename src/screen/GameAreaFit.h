#pragma once

#include <span>

#include "platform/Platform.h"
#include "screen/RegionRect.h"

// Whether the parts of the game the program reads and clicks lie in the part of the game window
// that shows on the screen. A page taller than its browser window, or a window pushed partly off
// the screen, hides some of them: the game is then found but cannot be played to the end.
class GameAreaFit {
public:
    // The window's visible part in window coordinates: its outer rectangle clipped to the screen.
    // Empty (x2 < x1) when none of it shows.
    static RegionRect VisiblePart(const Rect& window, Size screen);
    // Every part lies wholly inside visible.
    static bool Fits(std::span<const RegionRect> parts, const RegionRect& visible);
};
