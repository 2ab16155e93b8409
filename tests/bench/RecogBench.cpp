/*
 * Benchmarks the counter readers. ShowCounter draws a number on a white bitmap and installs it as
 * WindowSnapshot. Each benchmark first makes a SimDesktop the current platform, then times the
 * reads. Afterwards it releases the snapshot and clears the platform.
 */
#include <benchmark/benchmark.h>

#include "PracticeRenderer.h"
#include "platform/Bitmap.h"
#include "platform/sim/SimDesktop.h"
#include "recog/CounterReaders.h"
#include "recog/TextRecog.h"
#include "pixels/Capture.h"

namespace {

// A counters' card as the round-over screen shows it: a number in one face on white, the
// rectangle's place around an anchor at (400, 470).
void ShowCounter(int value, practice::DigitFace face) {
    auto picture = std::make_unique<Bitmap>(600, 500, 32);
    picture->Fill(0xFFFFFF);
    const practice::Canvas canvas{picture->Data(), picture->Width(), picture->Height(), picture->Width(), 0, 0};
    // The digits are placed relative to the anchor (400, 470), the same anchor the readers are
    // given, so drawing and reading agree on the rectangle.
    practice::PracticeRenderer::DrawNumber(canvas, 400 + kCounterLeft + 3, 470 + kCounterBottom - 1, value, face,
                                           0x12486A);
    // WindowSnapshot takes ownership of the picture; it stays installed until a benchmark resets
    // it.
    WindowSnapshot = std::move(picture);
}

// One counted round end reads the rectangle with both readers.
void BM_ReadBothCounters(benchmark::State& state) {
    SimDesktop desktop;
    SetCurrentPlatform(&desktop);
    ShowCounter(static_cast<int>(state.range(0)), practice::DigitFace::ScoreSmall);
    TextRecog recog;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadRoundTokens(recog, 1, 400, 470));
        benchmark::DoNotOptimize(ReadRoundScore(recog, 1, 400, 470));
    }
    // The snapshot is released before the platform is cleared, so later benchmarks start from
    // neither.
    WindowSnapshot.reset();
    SetCurrentPlatform(nullptr);
}
// The arguments give counters of 1, 4 and 9 digits.
BENCHMARK(BM_ReadBothCounters)->Arg(0)->Arg(4580)->Arg(123456789)->Unit(benchmark::kMicrosecond);

void BM_MatchTokenDigit(benchmark::State& state) {
    SimDesktop desktop;
    SetCurrentPlatform(&desktop);
    ShowCounter(7, practice::DigitFace::Tokens);
    TextRecog recog;
    recog.Init(1, kTokenGlyphSet);
    // Captures just the cell of the single digit 7, so each iteration matches one glyph.
    const BitmapPtr glyph = CaptureRect(1, 400 + kCounterLeft + 2, 470 + kCounterBottom - 15, 400 + kCounterLeft + 12,
                                        470 + kCounterBottom - 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(recog.MatchGlyph(glyph.get(), 0x6A4812, 0xFFFFFF, 25));
    }
    WindowSnapshot.reset();
    SetCurrentPlatform(nullptr);
}
BENCHMARK(BM_MatchTokenDigit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
