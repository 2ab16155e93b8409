#include <benchmark/benchmark.h>

#include "ReadingSession.h"
#include "engine/BoardState.h"

namespace {

// One monitoring read with the area locked and the board in play: the game-area check around the
// marker, the four marker readers, the pieces and launcher, and the board picture.
void BM_LockedMonitoringRead(benchmark::State& state) {
    ReadingSession session(true);
    if (!session.LockOnBoard() || Board().pieces.empty()) {
        state.SkipWithError("the practice game was not read");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        session.PrepareCapture();
        state.ResumeTiming();
        benchmark::DoNotOptimize(session.screen.BuildSnapshot());
    }
    state.counters["pieces"] = static_cast<double>(Board().pieces.size());
}
BENCHMARK(BM_LockedMonitoringRead)->Unit(benchmark::kMicrosecond);

// One cycle of the unlocked search over a quarter of the window (960 x 540) with no marker in it:
// every template is tried over the whole quarter.
void BM_UnlockedQuarterSearch(benchmark::State& state) {
    ReadingSession session(false);
    for (auto _ : state) {
        state.PauseTiming();
        session.PrepareCapture();
        GameAreaSearch.searchRegion = 0;
        state.ResumeTiming();
        benchmark::DoNotOptimize(session.screen.LocateGameArea());
    }
}
BENCHMARK(BM_UnlockedQuarterSearch)->Unit(benchmark::kMillisecond);

// The quarter search that finds the practice game's marker (bottom-left quarter).
void BM_UnlockedQuarterSearchFinding(benchmark::State& state) {
    ReadingSession session(true);
    for (auto _ : state) {
        state.PauseTiming();
        session.PrepareCapture();
        GameScreen::ResetProcessState();
        GameAreaSearch.searchRegion = 2;
        state.ResumeTiming();
        benchmark::DoNotOptimize(session.screen.LocateGameArea());
    }
}
BENCHMARK(BM_UnlockedQuarterSearchFinding)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
