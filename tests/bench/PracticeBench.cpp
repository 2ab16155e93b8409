#include <benchmark/benchmark.h>

#include "PracticeGame.h"
#include "PracticeRenderer.h"

using namespace practice;

// A whole frame as a host draws it on every tick.
static void BM_RenderPlayFrame(benchmark::State& state) {
    PracticeGame game;
    game.Click(kSideButtonRegion.x1, kSideButtonRegion.y1);
    std::vector<uint32_t> frame(static_cast<std::size_t>(kFrameWidth) * kFrameHeight);
    for (auto _ : state) {
        PracticeRenderer::Render(game, {frame.data(), kFrameWidth, kFrameHeight, kFrameWidth, 0, 0});
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_RenderPlayFrame)->Unit(benchmark::kMillisecond);

// One shot from the click to its landing, on the virtual clock.
static void BM_ShotAndLanding(benchmark::State& state) {
    GameOptions options;
    options.startRows = 8;
    PracticeGame start(options);
    start.Click(kSideButtonRegion.x1, kSideButtonRegion.y1);
    for (auto _ : state) {
        PracticeGame game = start;
        game.Click(kPlayfield.x1 + 3, kPlayfield.y1 + 200);
        game.Advance(2000);
        benchmark::DoNotOptimize(game.Score());
    }
}
BENCHMARK(BM_ShotAndLanding)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
