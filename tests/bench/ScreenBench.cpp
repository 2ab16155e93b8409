/*
 * Times the pixel routines used while monitoring, on synthetic bitmaps from BenchPictures:
 * template search, the 7 x 7 region signature, cropping from a full-HD snapshot, and a capture
 * from a simulated desktop. Each fast routine runs beside its counterpart in the reference
 * namespace, on the same picture and template, so the two rows compare directly. The zlib CRC-32
 * case gives a library baseline for the signature over the same bytes. The snapshot case installs
 * a SimDesktop as the current platform and writes the shared WindowSnapshot, then resets both
 * before returning, so later benchmarks in the binary start with no platform set.
 */
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <vector>

#include "BenchPictures.h"
#include "ReferencePixels.h"
#include "platform/Bitmap.h"
#include "platform/sim/SimDesktop.h"
#include "pixels/Capture.h"
#include "pixels/Signature.h"
#include "pixels/TemplateSearch.h"

namespace {

using bench::Flat;
using bench::Noise;

void BM_FindTemplateNoMatchNoise(benchmark::State& state) {
    // The last argument to Noise differs (1 for the picture, 2 for the template), so the template
    // is a different noise pattern from any part of the picture.
    const Bitmap picture = Noise(bench::kQuarterWidth, bench::kQuarterHeight, 1);
    const Bitmap templ = Noise(bench::kTemplateSize, bench::kTemplateSize, 2);
    for (auto _ : state) {
        Point found;
        // DoNotOptimize on the result keeps the compiler from dropping the call; a fresh Point
        // each pass means no earlier hit is carried over.
        benchmark::DoNotOptimize(FindTemplate(&picture, &templ, found));
    }
}
// Milliseconds, because each call scans a quarter-screen picture rather than a small patch.
BENCHMARK(BM_FindTemplateNoMatchNoise)->Unit(benchmark::kMillisecond);

void BM_FindTemplateNoMatchFlat(benchmark::State& state) {
    const Bitmap picture = Flat(bench::kQuarterWidth, bench::kQuarterHeight);
    const Bitmap templ = bench::FlatFailingLast(bench::kTemplateSize, bench::kTemplateSize);
    for (auto _ : state) {
        Point found;
        benchmark::DoNotOptimize(FindTemplate(&picture, &templ, found));
    }
}
BENCHMARK(BM_FindTemplateNoMatchFlat)->Unit(benchmark::kMillisecond);

void BM_FindTemplateNoMatchDotLattice(benchmark::State& state) {
    const Bitmap picture = bench::DotLattice(bench::kQuarterWidth, bench::kQuarterHeight, bench::kTemplateSize);
    const Bitmap templ = Flat(bench::kTemplateSize, bench::kTemplateSize);
    for (auto _ : state) {
        Point found;
        benchmark::DoNotOptimize(FindTemplate(&picture, &templ, found));
    }
}
BENCHMARK(BM_FindTemplateNoMatchDotLattice)->Unit(benchmark::kMillisecond);

// The plain scan over the DIB rows, for scale.
void BM_PlainScanNoMatchNoise(benchmark::State& state) {
    const Bitmap picture = Noise(bench::kQuarterWidth, bench::kQuarterHeight, 1);
    const Bitmap templ = Noise(bench::kTemplateSize, bench::kTemplateSize, 2);
    for (auto _ : state) {
        Point found;
        // Same picture and template as BM_FindTemplateNoMatchNoise, so this row is the scale for
        // that one.
        benchmark::DoNotOptimize(reference::FindTemplate(&picture, &templ, 2, found));
    }
}
BENCHMARK(BM_PlainScanNoMatchNoise)->Unit(benchmark::kMillisecond);

void BM_PlainScanNoMatchFlat(benchmark::State& state) {
    const Bitmap picture = Flat(bench::kQuarterWidth, bench::kQuarterHeight);
    const Bitmap templ = bench::FlatFailingLast(bench::kTemplateSize, bench::kTemplateSize);
    for (auto _ : state) {
        Point found;
        benchmark::DoNotOptimize(reference::FindTemplate(&picture, &templ, 2, found));
    }
}
// Iterations(3) fixes the count at three instead of letting the library choose one by elapsed
// time, which bounds how long the slow plain scan runs on this picture.
BENCHMARK(BM_PlainScanNoMatchFlat)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlainScanNoMatchDotLattice(benchmark::State& state) {
    const Bitmap picture = bench::DotLattice(bench::kQuarterWidth, bench::kQuarterHeight, bench::kTemplateSize);
    const Bitmap templ = Flat(bench::kTemplateSize, bench::kTemplateSize);
    for (auto _ : state) {
        Point found;
        benchmark::DoNotOptimize(reference::FindTemplate(&picture, &templ, 2, found));
    }
}
// Also held to three iterations, like the flat case.
BENCHMARK(BM_PlainScanNoMatchDotLattice)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RegionSignature7x7(benchmark::State& state) {
    const Bitmap patch = Noise(7, 7, 3);
    for (auto _ : state) {
        uint32_t value = 0;
        // The signature comes back through the out parameter, so both the return value and value
        // are passed to DoNotOptimize and neither can be discarded.
        benchmark::DoNotOptimize(RegionSignature(&patch, value));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_RegionSignature7x7);

// The same 147 bytes (blue, green, red, rows from the top) through zlib's table CRC-32.
void BM_ZlibCrc32SameBytes(benchmark::State& state) {
    const Bitmap patch = Noise(7, 7, 3);
    std::vector<Bytef> bytes;
    for (int y = 0; y < patch.Height(); ++y) {
        for (int x = 0; x < patch.Width(); ++x) {
            const uint32_t v = patch.Pixel(x, y);
            // Takes the low byte first, then bits 8 to 15, then 16 to 23, and drops the top byte:
            // a pixel of 0x00112233 appends 0x33, 0x22, 0x11.
            bytes.insert(bytes.end(), {static_cast<Bytef>(v), static_cast<Bytef>(v >> 8), static_cast<Bytef>(v >> 16)});
        }
    }
    for (auto _ : state) {
        // Marking the buffer as observed each pass stops the compiler from treating the bytes as
        // constant and hoisting the CRC out of the loop.
        benchmark::DoNotOptimize(bytes.data());
        // An initial CRC of 0 is zlib's starting value, so this is the CRC-32 of the 147 bytes
        // alone.
        benchmark::DoNotOptimize(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
    }
}
BENCHMARK(BM_ZlibCrc32SameBytes);

// The byte-at-a-time signature through a DIB, for scale.
void BM_PlainRegionSignature7x7(benchmark::State& state) {
    const Bitmap patch = Noise(7, 7, 3);
    for (auto _ : state) {
        uint32_t value = 0;
        benchmark::DoNotOptimize(reference::RegionSignature(&patch, value));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_PlainRegionSignature7x7);

void BM_CropBitmapFromSnapshot(benchmark::State& state) {
    const Bitmap snapshot = Noise(1920, 1080, 4);
    // The square's side, from Arg(7), Arg(27) or Arg(51).
    const int size = static_cast<int>(state.range(0));
    int x = 0;
    for (auto _ : state) {
        // Steps the left edge by 97 columns modulo 1920 - size, so each pass crops somewhere else;
        // for size 51, x stays in 0..1868 and the right edge x + 50 is at most 1918, inside the
        // snapshot.
        x = (x + 97) % (1920 - size);
        // The right and bottom arguments are size - 1 past the left and top.
        benchmark::DoNotOptimize(CropBitmap(&snapshot, x, 500, x + size - 1, 500 + size - 1));
    }
}
BENCHMARK(BM_CropBitmapFromSnapshot)->Arg(7)->Arg(27)->Arg(51);

// The snapshot a monitoring cycle takes of an 800 x 600 game window on the simulated desktop.
void BM_SnapshotOfSimWindow(benchmark::State& state) {
    SimDesktop desktop({1920, 1080});
    // The platform pointer refers to this stack object; it is set back to null before the function
    // returns and desktop is destroyed.
    SetCurrentPlatform(&desktop);
    const Bitmap frame = Noise(800, 600, 5);
    SimWindowSpec spec;
    // The window covers 800 x 600 pixels starting at (300, 200).
    spec.rect = {300, 200, 1100, 800};
    // Draws frame, captured by reference, at the window's own origin whenever the simulated
    // window's pixels are needed.
    spec.pixels = [&frame](Bitmap& canvas) { DrawPicture(canvas, frame, 0, 0); };
    desktop.CreateWindow(spec);
    for (auto _ : state) {
        // CaptureRect is given 1099 and 799, one less than the window's right and bottom, for the
        // same 800 x 600 area; each pass replaces the shared snapshot and releases the previous
        // one.
        WindowSnapshot = CaptureRect(desktop.DesktopWindow(), 300, 200, 1099, 799);
    }
    // Drops the last snapshot before the platform is cleared, so nothing captured here outlives
    // the desktop that produced it.
    WindowSnapshot.reset();
    SetCurrentPlatform(nullptr);
}
BENCHMARK(BM_SnapshotOfSimWindow)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
