#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "PracticeGame.h"
#include "PracticeLayout.h"
#include "PracticeRenderer.h"
#include "pixels/LatticeFit.h"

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

// As the game screen asks: the exact scales of the device pixels of 56 to 59 app units, for each
// rounding of the frame's size.
std::vector<LatticeFit::ScaleRange> Candidates(int frameSize) {
    std::vector<LatticeFit::ScaleRange> scales;
    for (int appUnits = 56; appUnits <= 59; ++appUnits) {
        const double device = frameSize * 60.0 / appUnits;
        for (const double size : {std::floor(device), std::ceil(device)}) {
            scales.push_back({size / frameSize, size / frameSize});
        }
    }
    return scales;
}

void BM_LatticeFitExactScales(benchmark::State& state) {
    const Bitmap screen = EnlargedGame();
    const auto across = Candidates(practice::kFrameWidth);
    const auto down = Candidates(practice::kFrameHeight);
    LatticeFit fit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fit.Fit(screen, kBlock, across, down, 3));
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
    fit.Fit(screen, kBlock, Candidates(practice::kFrameWidth), Candidates(practice::kFrameHeight), 3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(fit.Resample(screen, fit.SourceColumn(0), fit.SourceRow(0), 1823, 1140));
    }
}
BENCHMARK(BM_LatticeResample)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
