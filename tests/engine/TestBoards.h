/*
 * Builds test boards in screen coordinates laid out around a fixed anchor. Scenario runs both the
 * shot search and its reference version on the same pieces, launcher and walls, so their results
 * can be compared.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/Ball.h"
#include "engine/Geometry.h"
#include "engine/ShotSearch.h"

// Boards laid out like the game's: anchor (600, 500), odd rows shifted right by 16.
namespace testboards {

inline constexpr int32_t kAnchorX = 600;
inline constexpr int32_t kAnchorY = 500;
inline constexpr BoardPoint kLaunch{kAnchorX - 115, kAnchorY - 19};
inline constexpr int32_t kLeftWall = kAnchorX - 270;
inline constexpr int32_t kRightWall = kAnchorX + 49;
inline constexpr int32_t kBankLimit = kAnchorY - 55;

inline Ball Cell(int row, int column, int32_t kind) {
    // Cells are 33 pixels apart across and 32 down, starting at (anchor x - 250, anchor y - 432).
    // For example, row 1, column 2 lands at (600 - 250 + 66 + 16, 500 - 432 + 32) = (432, 100).
    return Ball(kAnchorX - 250 + 33 * column + (row % 2 == 1 ? 16 : 0), kAnchorY - 432 + 32 * row, kind);
}

// Rows from the top, one character a cell: '.' empty or a kind digit.
inline std::vector<Ball> FromRows(const std::vector<std::string>& rows) {
    std::vector<Ball> pieces;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        for (int j = 0; j < static_cast<int>(rows[i].size()); ++j) {
            if (rows[i][j] != '.') {
                // The kind is the digit's value, so '3' gives kind 3.
                pieces.push_back(Cell(i, j, rows[i][j] - '0'));
            }
        }
    }
    return pieces;
}

struct Scenario {
    std::vector<Ball> pieces;
    int32_t kind = 1;
    int32_t bankLimitY = kBankLimit;

    Ball Launcher() const { return Ball(kLaunch.x, kLaunch.y, kind); }
    ShotChoice Search() const { return SearchBestShot(pieces, Launcher(), kLeftWall, kRightWall, bankLimitY); }
    BoardPoint Find() const { return FindBestShotReference(pieces, Launcher(), kLeftWall, kRightWall, bankLimitY); }
};

}  // namespace testboards
