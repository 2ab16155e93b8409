/*
 * Clears the shared search state and returns the one process-wide instance, built on first call
 * and never freed.
 */
#include "engine/SolverRun.h"

void SolverRun::Reset() {
    engineSnapshot.clear();
    lastStartedSnapshot.clear();
    lastPieceCount = 0;
    lastKind = 0;
    lastCentre = {0, 0};
    shotResult.Clear();
    Thinking.store(false, std::memory_order_release);
}

SolverRun& Solver() {
    static SolverRun* const run = new SolverRun;
    return *run;
}
