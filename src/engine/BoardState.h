#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/Ball.h"
#include "engine/Geometry.h"

// A point whose coordinates are each stored and loaded whole, so the game-area locator may
// rewrite it while a search reads it.
class AtomicPoint {
public:
    BoardPoint Load() const { return {x.load(std::memory_order_relaxed), y.load(std::memory_order_relaxed)}; }
    void Store(BoardPoint p) {
        x.store(p.x, std::memory_order_relaxed);
        y.store(p.y, std::memory_order_relaxed);
    }

private:
    std::atomic<int32_t> x{0};
    std::atomic<int32_t> y{0};
};

// The solver's picture of the board. `pieces` and `currentPiece` are written by the board reader
// only while no search runs; the geometry may be stored again at any time.
class BoardState {
public:
    std::vector<Ball> pieces;
    Ball currentPiece;
    std::array<AtomicPoint, 3> launchPoints;
    std::atomic<int32_t> leftWallX{0};
    std::atomic<int32_t> rightWallX{0};
    std::atomic<int32_t> bankLimitY{0};

    // Geometry derived from the game-area anchor.
    void SetGeometry(int32_t anchorX, int32_t anchorY);
};

// The process-wide board. Never destroyed: a detached search may still read it while the program exits.
BoardState& Board();
