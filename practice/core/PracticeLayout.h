#pragma once

#include "layout/GameLayout.h"

// Geometry of the practice game's frame. Everything the companion reads sits at a fixed offset from
// the game-area anchor (the centre of the yellow marker): the game's layout table.
namespace practice {

constexpr int kFrameWidth = 1000;
constexpr int kFrameHeight = 950;
constexpr int kAnchorX = 400;
constexpr int kAnchorY = 470;

constexpr int kRows = GameLayout::kRows;
constexpr int kColumns = GameLayout::kColumns;
constexpr int kBallRadius = 15;

// Inclusive rectangle in frame coordinates.
struct Rect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    constexpr bool Contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
    constexpr int Width() const { return x2 - x1 + 1; }
    constexpr int Height() const { return y2 - y1 + 1; }
};

constexpr Rect AnchorRect(int dx1, int dy1, int dx2, int dy2) {
    return {kAnchorX + dx1, kAnchorY + dy1, kAnchorX + dx2, kAnchorY + dy2};
}
constexpr Rect AnchorRect(const GameLayout::Box& b) {
    return AnchorRect(b.dx1, b.dy1, b.dx2, b.dy2);
}

constexpr Rect kPlayfield = AnchorRect(GameLayout::kPlayfield);
constexpr int kLauncherX = kAnchorX + GameLayout::kLauncher.dx;
constexpr int kLauncherY = kAnchorY + GameLayout::kLauncher.dy;
constexpr int kParkX = kAnchorX + GameLayout::kPark.dx;
constexpr int kParkY = kAnchorY + GameLayout::kPark.dy;

// Marker regions the companion reads and clicks.
constexpr Rect kSideButtonRegion = AnchorRect(GameLayout::kSideButtonRegion);
constexpr Rect kArrowButtonRegion = AnchorRect(GameLayout::kArrowButtonRegion);
constexpr Rect kRoundOverRegion = AnchorRect(GameLayout::kRoundOverRegion);
constexpr Rect kInPlayRegion = AnchorRect(GameLayout::kInPlayRegion);
constexpr Rect kCountersRect = AnchorRect(GameLayout::kCounters);

// The round-over bar (templates 183/184) and the play-again button around it.
constexpr int kBarCentreX = kAnchorX - 150;
constexpr int kBarCentreY = kAnchorY - 96;
constexpr Rect kPlayAgainButton = {kBarCentreX - 6, kBarCentreY - 13, kBarCentreX + 88, kBarCentreY + 13};

// Where the art tool cuts the templates from rendered frames (top-left corners).
constexpr Rect kInPlayBadge = AnchorRect(-346, -206, -292, -163);
constexpr Rect kInPlayLabel = AnchorRect(-346, -160, -292, -148);
constexpr Rect kSideButton = AnchorRect(72, -11, 261, 52);

// Centre of the cell at row i, column j for a given shift pattern.
constexpr int CellCentreX(int row, int column, bool evenRowsShifted) {
    return kAnchorX + GameLayout::CellCentre(row, column, !evenRowsShifted).dx;
}
constexpr int CellCentreY(int row) {
    return kAnchorY + GameLayout::CellCentre(row, 0, true).dy;
}

}  // namespace practice
