/*
 * Derives the board's launch points, wall lines and bank limit from the game-area anchor, and
 * provides the single board shared by the whole process.
 */
#include "engine/BoardState.h"

#include "layout/GameLayout.h"

void BoardState::SetGeometry(int32_t anchorX, int32_t anchorY) {
    const BoardPoint launch{anchorX + GameLayout::kLauncher.dx, anchorY + GameLayout::kLauncher.dy};
    // All three launch points get the same spot; x and y are stored one after the other, so a
    // concurrent Load may see a new x with an old y.
    for (AtomicPoint& p : launchPoints) {
        p.Store(launch);
    }
    leftWallX.store(anchorX + GameLayout::kLeftWall, std::memory_order_relaxed);
    rightWallX.store(anchorX + GameLayout::kRightWall, std::memory_order_relaxed);
    bankLimitY.store(anchorY + GameLayout::kBankLimit, std::memory_order_relaxed);
}

BoardState& Board() {
    static BoardState* const board = new BoardState;
    return *board;
}
