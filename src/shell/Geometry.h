#pragma once

#include "platform/Platform.h"

// Layouts are written as position and size; Rect keeps Windows' edges (right and bottom exclusive).
constexpr Rect RectAt(int x, int y, int width, int height) {
    return Rect{x, y, x + width, y + height};
}

constexpr Rect Moved(const Rect& rect, int dx, int dy) {
    return Rect{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}
