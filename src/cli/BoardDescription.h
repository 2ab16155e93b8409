#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>

#include "layout/GameLayout.h"

// A hand-written board: anchor, launcher kind, 12 x 9 grid and which rows are shifted.
class BoardDescription {
public:
    static constexpr int kRows = GameLayout::kRows;
    static constexpr int kColumns = GameLayout::kColumns;

    int32_t anchorX = 0;
    int32_t anchorY = 0;
    int32_t launcherKind = 0;
    bool oddRowsShifted = true;
    std::string snapshot = "......X.";
    // kinds[row][column], 0 = empty.
    std::array<std::array<int32_t, kColumns>, kRows> kinds{};

    struct ParseError {
        int line = 0;
        std::string message;
    };

    // Reads the whole text; on failure names the first offending line.
    static std::optional<BoardDescription> Parse(std::istream& in, ParseError& error);

    // Fills the process-wide board: pieces in reading order, launcher piece and walls.
    void ApplyToBoard() const;
};
