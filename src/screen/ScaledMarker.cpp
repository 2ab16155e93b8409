/*
 * Finds the game-area marker at whatever size it is drawn. Every fourth row is scanned for the
 * start of an orange run, and the orange and yellow runs beside it and the height of the yellow
 * column are measured. The first candidate whose proportions, corners and scaled surroundings
 * match the game is accepted. Its measured height over its 1:1 height gives the scale, and its
 * centre is placed where the 1:1 centre maps to. Colours are read as 0xRRGGBB from the low 24 bits
 * of a pixel.
 */
#include "screen/ScaledMarker.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int kMinHeight = 8;
constexpr int kMaxHeight = 130;
// Rows scanned for the marker's left edge: every marker of kMinHeight rows or more is crossed.
constexpr int kRowStep = kMinHeight / 2;

int Red(uint32_t c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
int Green(uint32_t c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
int Blue(uint32_t c) {
    return static_cast<int>(c & 0xFF);
}

// The marker's orange columns, (238, 145, 12) or (255, 150, 0).
bool IsMarkerOrange(uint32_t c) {
    // Wide ranges, so that both reference oranges and the blended pixels at scaled edges still
    // pass.
    return Red(c) >= 220 && Green(c) >= 125 && Green(c) <= 170 && Blue(c) <= 45;
}

// Its yellow: the gradient from (250, 221, 2) to (231, 195, 0), (254, 226, 2) or (242, 225, 78).
bool IsMarkerYellow(uint32_t c) {
    return Red(c) >= 215 && Green(c) >= 185 && Green(c) <= 240 && Blue(c) <= 95;
}

// Each channel is checked on its own, so the tolerance bounds a box around the target, not a
// distance.
bool Near(uint32_t c, uint32_t target, int tolerance) {
    return std::abs(Red(c) - Red(target)) <= tolerance && std::abs(Green(c) - Green(target)) <= tolerance &&
           std::abs(Blue(c) - Blue(target)) <= tolerance;
}

int Count(const Bitmap& picture, int x1, int y1, int x2, int y2, uint32_t colour, int tolerance) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            // Pixels outside the picture are skipped, so a scaled rectangle may run past any edge
            // without failing.
            if (x >= 0 && y >= 0 && x < picture.Width() && y < picture.Height() &&
                Near(picture.ColourAt(x, y), colour, tolerance)) {
                ++n;
            }
        }
    }
    return n;
}

// Rounds to nearest: 35 at 1.25 is 43.75, giving 44.
int Scaled(double value, double scale) {
    return static_cast<int>(std::lround(value * scale));
}

// The 1:1 checks of the marker's surroundings, with every offset scaled: the dark panel to its
// right and the orange lamp below (or above) it.
bool SurroundingsConfirm(const Bitmap& picture, Point m, double s) {
    constexpr uint32_t kPanelGrey = 0x212121;
    constexpr uint32_t kBlack = 0x000000;
    constexpr uint32_t kLampOrange = 0xFF9600;
    // At 1.25 the panel box spans m.x+44 to m.x+175 and m.y-10 to m.y+13; 50 pixels near either
    // grey or black must be in it.
    const int px1 = m.x + Scaled(35, s), px2 = m.x + Scaled(140, s);
    const int py1 = m.y - Scaled(8, s), py2 = m.y + Scaled(10, s);
    if (Count(picture, px1, py1, px2, py2, kPanelGrey, 5) < 50 && Count(picture, px1, py1, px2, py2, kBlack, 5) < 50) {
        return false;
    }
    const int lx1 = m.x + Scaled(20, s), lx2 = m.x + Scaled(30, s);
    // The lamp may lie below or above the marker; 10 near-orange pixels on either side suffice.
    return Count(picture, lx1, m.y + Scaled(12, s), lx2, m.y + Scaled(28, s), kLampOrange, 35) >= 10 ||
           Count(picture, lx1, m.y - Scaled(23, s), lx2, m.y - Scaled(7, s), kLampOrange, 35) >= 10;
}

std::optional<ScaledMarker> MarkerAt(const Bitmap& picture, int left, int y) {
    const auto at = [&picture](int x, int row) { return picture.ColourAt(x, row); };
    const int w = picture.Width();
    int orange = 0;
    while (left + orange < w && IsMarkerOrange(at(left + orange, y))) ++orange;
    int yellow = 0;
    while (left + orange + yellow < w && IsMarkerYellow(at(left + orange + yellow, y))) ++yellow;
    // Two orange columns and four or five yellow ones at 1:1.
    if (yellow < 2 || yellow * 2 < orange * 3 || yellow > orange * 4) {
        return std::nullopt;
    }
    // The height is measured down the middle of the yellow run, growing up and down while the
    // pixels stay yellow.
    const int column = left + orange + yellow / 2;
    int top = y;
    while (top > 0 && IsMarkerYellow(at(column, top - 1))) --top;
    int bottom = y;
    while (bottom + 1 < picture.Height() && IsMarkerYellow(at(column, bottom + 1))) ++bottom;
    const int height = bottom - top + 1;
    const int width = orange + yellow;
    // Width must be 18 % to 40 % of height; at 1:1, 7 of 25 rows is 28 % and 7 of 23 is 30 %.
    if (height < kMinHeight || height > kMaxHeight || width * 100 < height * 18 || width * 100 > height * 40) {
        return std::nullopt;
    }
    if (!IsMarkerOrange(at(left, top)) || !IsMarkerOrange(at(left, bottom))) {
        return std::nullopt;
    }
    // Which marker: the plain-yellow ones are 25 rows high, the gradient one 23.
    const uint32_t first = at(column, top);
    const uint32_t last = at(column, bottom);
    // A gradient is taken when the top is nearly blue-free and green falls by at least 12 from top
    // to bottom; 221 to 195 falls by 26.
    const bool gradient = Blue(first) <= 40 && Green(first) - Green(last) >= 12;
    ScaledMarker marker;
    marker.height = height;
    marker.nominalHeight = gradient ? 23 : 25;
    const double s = marker.Scale();
    const int nominalWidth = gradient || Blue(first) <= 40 ? 7 : 6;
    // The halves are integer-divided before scaling and then truncated: for 23 rows at 1.25, 11 ×
    // 1.25 = 13.75 gives 13.
    marker.centre = {left + static_cast<int>(nominalWidth / 2 * s), top + static_cast<int>(marker.nominalHeight / 2 * s)};
    if (!SurroundingsConfirm(picture, marker.centre, s)) {
        return std::nullopt;
    }
    return marker;
}

}  // namespace

int ScaledMarker::Percent() const {
    // 29 rows of the 23-row marker is 1.2609, giving 126.
    return static_cast<int>(std::lround(Scale() * 100.0));
}

std::optional<ScaledMarker> ScaledMarker::Find(const Bitmap& picture) {
    // Rows four apart cross every marker of 8 rows or more at least once.
    for (int y = 0; y < picture.Height(); y += kRowStep) {
        bool previousOrange = false;
        for (int x = 0; x < picture.Width(); ++x) {
            const bool orange = IsMarkerOrange(picture.ColourAt(x, y));
            // Only the first pixel of each orange run is tried, so a run is tested once per row.
            if (orange && !previousOrange) {
                if (auto marker = MarkerAt(picture, x, y)) {
                    return marker;
                }
            }
            previousOrange = orange;
        }
    }
    return std::nullopt;
}
