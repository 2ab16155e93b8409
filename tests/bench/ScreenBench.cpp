#include <benchmark/benchmark.h>

#include <random>

#include "platform/Bitmap.h"
#include "platform/sim/SimDesktop.h"
#include "screen/Capture.h"
#include "screen/Signature.h"
#include "screen/TemplateSearch.h"

namespace {

// Noise in which a template of other noise never matches, the worst case of an unlocked search.
Bitmap Noise(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    Bitmap b(width, height, 32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            b.SetPixel(x, y, random() & 0xFFFFFF);
        }
    }
    return b;
}

// Flat areas, as a game screen mostly is: every candidate survives a few pixels before failing.
Bitmap Flat(int width, int height) {
    Bitmap b(width, height, 32);
    b.Fill(0x203040);
    return b;
}

void BM_FindTemplateNoMatchNoise(benchmark::State& state) {
    const Bitmap picture = Noise(960, 540, 1);
    const Bitmap templ = Noise(27, 27, 2);
    for (auto _ : state) {
        Point found;
        benchmark::DoNotOptimize(FindTemplate(&picture, &templ, found));
    }
}
BENCHMARK(BM_FindTemplateNoMatchNoise)->Unit(benchmark::kMillisecond);

void BM_FindTemplateNoMatchFlat(benchmark::State& state) {
    const Bitmap picture = Flat(960, 540);
    Bitmap templ = Flat(27, 27);
    templ.SetPixel(26, 26, 0xFFFFFF);  // fails only at its last pixel
    for (auto _ : state) {
        Point found;
        benchmark::DoNotOptimize(FindTemplate(&picture, &templ, found));
    }
}
BENCHMARK(BM_FindTemplateNoMatchFlat)->Unit(benchmark::kMillisecond);

void BM_RegionSignature7x7(benchmark::State& state) {
    const Bitmap patch = Noise(7, 7, 3);
    for (auto _ : state) {
        uint32_t value = 0;
        benchmark::DoNotOptimize(RegionSignature(&patch, value));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_RegionSignature7x7);

void BM_CropBitmapFromSnapshot(benchmark::State& state) {
    const Bitmap snapshot = Noise(1920, 1080, 4);
    const int size = static_cast<int>(state.range(0));
    int x = 0;
    for (auto _ : state) {
        x = (x + 97) % (1920 - size);
        benchmark::DoNotOptimize(CropBitmap(&snapshot, x, 500, x + size - 1, 500 + size - 1));
    }
}
BENCHMARK(BM_CropBitmapFromSnapshot)->Arg(7)->Arg(27)->Arg(51);

// The snapshot a monitoring cycle takes of an 800 x 600 game window on the simulated desktop.
void BM_SnapshotOfSimWindow(benchmark::State& state) {
    SimDesktop desktop({1920, 1080});
    SetCurrentPlatform(&desktop);
    const Bitmap frame = Noise(800, 600, 5);
    SimWindowSpec spec;
    spec.rect = {300, 200, 1100, 800};
    spec.pixels = [&frame](Bitmap& canvas) { DrawPicture(canvas, frame, 0, 0); };
    desktop.CreateWindow(spec);
    for (auto _ : state) {
        WindowSnapshot = CaptureRect(desktop.DesktopWindow(), 300, 200, 1099, 799);
    }
    WindowSnapshot.reset();
    SetCurrentPlatform(nullptr);
}
BENCHMARK(BM_SnapshotOfSimWindow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
