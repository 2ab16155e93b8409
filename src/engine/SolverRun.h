#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Geometry.h"
#include "engine/ShotResult.h"

// State of the background search, shared by the user-interface thread and the one worker.
// The user-interface thread owns everything but `Thinking` and `shotResult`; it replaces
// `engineSnapshot` only after an acquiring load has seen `Thinking` false, and the worker reads it
// before its releasing store of false, so the text is never written while the worker reads it.
class SolverRun {
public:
    std::string engineSnapshot;
    std::string lastStartedSnapshot;
    int32_t lastPieceCount = 0;
    int32_t lastKind = 0;
    BoardPoint lastCentre{0, 0};
    std::atomic<bool> Thinking{false};
    ShotResult shotResult;
    // Runs on the worker when its search begins; tests hold the worker there. Set only while no
    // search runs.
    std::function<void()> searchStartHook;

    // Back to the start-up state (the hook stays); only while no search runs.
    void Reset();
};

// The process-wide run state. Never destroyed, for the same reason as the board.
SolverRun& Solver();
