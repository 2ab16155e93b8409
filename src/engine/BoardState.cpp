#include "engine/BoardState.h"

void BoardState::SetGeometry(int32_t anchorX, int32_t anchorY) {
    const BoardPoint launch{anchorX - 115, anchorY - 19};
    for (AtomicPoint& p : launchPoints) {
        p.Store(launch);
    }
    leftWallX.store(anchorX - 270, std::memory_order_relaxed);
    rightWallX.store(anchorX + 49, std::memory_order_relaxed);
    bankLimitY.store(anchorY - 55, std::memory_order_relaxed);
}

BoardState& Board() {
    static BoardState* const board = new BoardState;
    return *board;
}
