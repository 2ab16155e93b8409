#pragma once

// Where the game draws what is read and clicked, as offsets from the game-area anchor (the centre of
// the yellow marker). The board reader, the engine, the command-line reader and the practice game all
// take their geometry from here. Standard C++ only: the practice game builds for the browser too.
namespace GameLayout {

struct Offset {
    int dx = 0;
    int dy = 0;
};

// Inclusive rectangle around the anchor.
struct Box {
    int dx1 = 0;
    int dy1 = 0;
    int dx2 = 0;
    int dy2 = 0;
};

// The playfield: its left and right edges are the walls a shot banks off, its bottom edge the bank
// limit below which no shot may bank.
inline constexpr Box kPlayfield{-270, -449, 49, -55};
inline constexpr int kLeftWall = kPlayfield.dx1;
inline constexpr int kRightWall = kPlayfield.dx2;
inline constexpr int kBankLimit = kPlayfield.dy2;

// The game's whole frame (1000 x 950 pixels).
inline constexpr Box kFrame{-400, -470, 599, 479};

// The piece waiting to be shot, and where the cursor rests after a shot.
inline constexpr Offset kLauncher{-115, -19};
inline constexpr Offset kPark{-383, -80};

// The grid: 12 rows of 9 cells; every other row sits half a cell to the right.
inline constexpr int kRows = 12;
inline constexpr int kColumns = 9;
inline constexpr int kColumnPitch = 33;
inline constexpr int kRowPitch = 32;
inline constexpr int kRowShift = 16;
inline constexpr Offset kFirstCell{-250, -432};

constexpr bool RowShifted(int row, bool oddRowsShifted) {
    return (row % 2 == 1) == oddRowsShifted;
}

constexpr Offset CellCentre(int row, int column, bool oddRowsShifted) {
    return {kFirstCell.dx + kColumnPitch * column + (RowShifted(row, oddRowsShifted) ? kRowShift : 0),
            kFirstCell.dy + kRowPitch * row};
}

// The marker regions, in the order of the snapshot text's positions.
inline constexpr Box kSideButtonRegion{68, -15, 265, 56};     // 0
inline constexpr Box kArrowButtonRegion{553, 429, 592, 467};  // 1
inline constexpr Box kLowerStripRegion{-163, 455, -29, 474};  // 2 and 4
inline constexpr Box kRoundOverRegion{-164, -140, 124, 83};   // 3
inline constexpr Box kCentreRegion{-23, 16, -4, 30};          // 5
inline constexpr Box kInPlayRegion{-352, -212, -286, -142};   // 6
inline constexpr int kMarkerRegionCount = 7;
inline constexpr Box kMarkerRegions[kMarkerRegionCount] = {kSideButtonRegion, kArrowButtonRegion, kLowerStripRegion,
                                                           kRoundOverRegion,  kLowerStripRegion,  kCentreRegion,
                                                           kInPlayRegion};

// Where the round-over screen prints its counters (tokens or score).
inline constexpr Box kCounters{92, -79, 160, -63};

}  // namespace GameLayout
