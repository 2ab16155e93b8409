#pragma once

// Geometry of the practice game's frame. Everything the companion reads sits at a fixed offset from
// the game-area anchor (the centre of the yellow marker), so the layout is written relative to it.
namespace practice {

constexpr int kFrameWidth = 1000;
constexpr int kFrameHeight = 950;
constexpr int kAnchorX = 400;
constexpr int kAnchorY = 470;

constexpr int kRows = 12;
constexpr int kColumns = 9;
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

constexpr Rect kPlayfield = AnchorRect(-270, -449, 49, -55);
constexpr int kLauncherX = kAnchorX - 115;
constexpr int kLauncherY = kAnchorY - 19;
constexpr int kParkX = kAnchorX - 383;
constexpr int kParkY = kAnchorY - 80;

// Marker regions the companion reads and clicks.
constexpr Rect kSideButtonRegion = AnchorRect(68, -15, 265, 56);     // region 0
constexpr Rect kArrowButtonRegion = AnchorRect(553, 429, 592, 467);  // region 1
constexpr Rect kRoundOverRegion = AnchorRect(-164, -140, 124, 83);   // region 3
constexpr Rect kInPlayRegion = AnchorRect(-352, -212, -286, -142);   // region 6
constexpr Rect kCountersRect = AnchorRect(92, -79, 160, -63);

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
    const bool shifted = ((row % 2) == 1) != evenRowsShifted;
    return kAnchorX - 250 + 33 * column + (shifted ? 16 : 0);
}
constexpr int CellCentreY(int row) {
    return kAnchorY - 432 + 32 * row;
}

}  // namespace practice
