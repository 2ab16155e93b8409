/*
 * Times X11 screen capture on an Xvfb server that main starts: shared-memory capture into a new or
 * reused bitmap, XGetImage capture, a memcpy of the same byte count, and a click followed by a
 * pointer query. main opens an X11Platform on that server and publishes it through g_platform
 * before running the benchmarks; every benchmark dereferences it. If Xvfb is absent, the server
 * fails or the platform cannot open, main prints a skip reason and exits with status 0.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "XServer.h"
#include "platform/x11/X11Platform.h"

// Runs on a private 1920 x 1080 Xvfb so the figures do not depend on the desktop it is started from.
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// Non-owning; it points at the platform main owns and is set only while RunSpecifiedBenchmarks
// runs.
X11Platform* g_platform = nullptr;

void Capture(benchmark::State& state, X11Capture::Method method) {
    const Rect screen{0, 0, kWidth, kHeight};
    for (auto _ : state) {
        // Returns a new bitmap each pass, unlike the reused case below.
        Bitmap bitmap = g_platform->Capturer().Capture(screen, method);
        benchmark::DoNotOptimize(bitmap.Data());
    }
    // Four bytes per pixel of the full screen, matching the memcpy baseline.
    state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 4);
}

// Into the same bitmap every time, as the monitoring cycle's snapshot is taken.
void BM_CaptureXShmReused(benchmark::State& state) {
    const Rect screen{0, 0, kWidth, kHeight};
    Bitmap bitmap;
    for (auto _ : state) {
        // CaptureInto fills the bitmap declared outside the loop, so allocation after the first
        // pass is not in the timing.
        g_platform->Capturer().CaptureInto(screen, bitmap, X11Capture::Method::Shm);
        benchmark::DoNotOptimize(bitmap.Data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 4);
}

void BM_CaptureXShm(benchmark::State& state) {
    Capture(state, X11Capture::Method::Shm);
}
void BM_CaptureXGetImage(benchmark::State& state) {
    Capture(state, X11Capture::Method::GetImage);
}

// The floor: copying the same bytes once in memory.
void BM_MemcpySameBytes(benchmark::State& state) {
    const size_t bytes = size_t{kWidth} * kHeight * 4;
    std::vector<uint32_t> from(bytes / 4, 0x123456);
    std::vector<uint32_t> to(bytes / 4);
    for (auto _ : state) {
        // Same byte count as a full-screen 4-byte-per-pixel capture.
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

// Button down and up, then a round trip (the pointer query) so the server has handled both.
void BM_ClickRoundTrip(benchmark::State& state) {
    using namespace InputFlags;
    // Parks the pointer in the bottom-right corner before clicking.
    g_platform->SetCursorPos({kWidth - 1, kHeight - 1});
    const std::vector<InputRecord> click{InputRecord::Mouse(kMouseLeftDown), InputRecord::Mouse(kMouseLeftUp)};
    for (auto _ : state) {
        g_platform->SendInput(click);
        benchmark::DoNotOptimize(g_platform->CursorPos());
    }
}

}  // namespace

BENCHMARK(BM_CaptureXShm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureXShmReused)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureXGetImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickRoundTrip)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!XServer::XvfbInstalled()) {
        std::fprintf(stderr, "bench-x11: skipped, Xvfb is not installed (package xvfb)\n");
        return 0;
    }
    // The server size matches kWidth and kHeight, which every capture benchmark uses as the screen
    // rectangle.
    XServer server(false, kWidth, kHeight);
    if (!server.Ok()) {
        std::fprintf(stderr, "bench-x11: skipped, %s\n", server.Error().c_str());
        return 0;
    }
    std::string error;
    auto platform = X11Platform::Open(server.DisplayName().c_str(), &error);
    if (!platform) {
        std::fprintf(stderr, "bench-x11: skipped, %s\n", error.c_str());
        return 0;
    }
    // Published only after every setup step has succeeded, so no benchmark sees a null platform.
    g_platform = platform.get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Cleared after Shutdown and before platform is destroyed at the end of main.
    g_platform = nullptr;
    return 0;
}
