#include <benchmark/benchmark.h>

#include <vector>

#include "PracticeGame.h"
#include "PracticeLayout.h"
#include "PracticeRenderer.h"
#include "pixels/LatticeFit.h"
#include "screen/LatticeView.h"

namespace {

// The practice game in play as Firefox ESR draws it at 150 % zoomed to 70 %: a device pixel of 57
// app units, the 1000 x 950 frame on 1053 x 1000 device pixels (nearest neighbour), on a page.
Bitmap EnlargedGame() {
    practice::GameOptions options;
    options.seed = 11;
    practice::PracticeGame game(options);
    game.Click(practice::kSideButtonRegion.x1 + 4, practice::kSideButtonRegion.y1 + 4);
    const std::vector<uint32_t> frame = practice::PracticeRenderer::RenderFrame(game);
    constexpr int kLeft = 433;
    constexpr int kTop = 195;
    constexpr int kWidth = 1053;
    constexpr int kHeight = 1000;
    Bitmap screen(1920, 1200, 32);
    screen.Fill(0x10121C);
    for (int y = 0; y < kHeight; ++y) {
        const int fy = (2 * y + 1) * practice::kFrameHeight / (2 * kHeight);
        for (int x = 0; x < kWidth; ++x) {
            const int fx = (2 * x + 1) * practice::kFrameWidth / (2 * kWidth);
            screen.SetPixel(kLeft + x, kTop + y, frame[static_cast<std::size_t>(fy * practice::kFrameWidth + fx)]);
        }
    }
    return screen;
}

// The canvas less two pixels all round.
constexpr Rect kBlock{435, 197, 1484, 1193};

// As the game screen asks: the exact scales of device pixels of 57 to 59 app units.
void BM_LatticeFitExactScales(benchmark::State& state) {
    const Bitmap screen = EnlargedGame();
    const auto across = LatticeView::Candidates(practice::kFrameWidth);
    const auto down = LatticeView::Candidates(practice::kFrameHeight);
    LatticeFit fit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fit.Fit(screen, kBlock, across, down));
    }
    state.counters["fitted"] = fit.Fitted() ? 1 : 0;
}
BENCHMARK(BM_LatticeFitExactScales)->Unit(benchmark::kMillisecond);

// Every slope of a range (refused on this picture: its flat parts let slopes repeat other rows).
void BM_LatticeFitRange(benchmark::State& state) {
    const Bitmap screen = EnlargedGame();
    LatticeFit fit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fit.Fit(screen, kBlock, {{1.045, 1.06}}, {{1.045, 1.06}}));
    }
    state.counters["fitted"] = fit.Fitted() ? 1 : 0;
}
BENCHMARK(BM_LatticeFitRange)->Unit(benchmark::kMillisecond);

// Reading a fitted picture back to 1:1, as every cycle does.
void BM_LatticeResample(benchmark::State& state) {
    const Bitmap screen = EnlargedGame();
    LatticeFit fit;
    fit.Fit(screen, kBlock, LatticeView::Candidates(practice::kFrameWidth), LatticeView::Candidates(practice::kFrameHeight));
    for (auto _ : state) {
        benchmark::DoNotOptimize(fit.Resample(screen, fit.SourceColumn(0), fit.SourceRow(0), 1823, 1140));
    }
}
BENCHMARK(BM_LatticeResample)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
