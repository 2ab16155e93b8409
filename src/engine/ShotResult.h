#pragma once

#include <atomic>
#include <cstdint>

#include "engine/Geometry.h"

// Aim point of the last finished search; (-1, -1) = none. Each coordinate is its own atomic value:
// a reader during a search sees at least one still at -1 until the worker has stored both.
class ShotResult {
public:
    void Clear() { Store(kNoPoint); }
    void Store(BoardPoint aim) {
        aimX.store(aim.x, std::memory_order_release);
        aimY.store(aim.y, std::memory_order_release);
    }
    BoardPoint Load() const { return {aimX.load(std::memory_order_acquire), aimY.load(std::memory_order_acquire)}; }
    bool HasAim() const {
        const BoardPoint p = Load();
        return p.x > -1 && p.y > -1;
    }

    std::atomic<int32_t> aimX{-1};
    std::atomic<int32_t> aimY{-1};
};
