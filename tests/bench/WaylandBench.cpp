/*
 * Measures the Wayland backend's frame copy offline and against a live compositor. FrameToBitmap
 * builds one synthetic 1920 x 1080 frame per pixel layout and times CopyFrameRect over all of it,
 * with memcpy as the floor. The live cases start a HeadlessGnome, create the "wayland" platform
 * through CreatePlatform, and skip with the reported error when either step fails instead of
 * failing the run. The processor-time case is compiled only when WENZO_PROGRAM and
 * WENZO_PRACTICE_SERVER are defined; it starts the practice game and the program as Wayland
 * clients, waits for the monitoring status line in the log, then samples the program's CPU time
 * from /proc.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HeadlessGnome.h"
#include "WaylandPracticeBrowser.h"
#include "platform/Platform.h"
#include "platform/wayland/FrameCopy.h"

// One 1920 x 1080 frame into a bitmap as the Wayland backend does it (from the PipeWire buffer it
// holds), beside a plain memcpy of the same bytes; the same through a live stream of a headless
// mutter; and Wenzo's share of the processor while it monitors the practice game there.
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

void FrameToBitmap(benchmark::State& state, PixelLayout layout) {
    // Rows are packed with no padding, so the stride is the width times the layout's bytes per
    // pixel.
    const int stride = kWidth * BytesPerPixel(layout);
    std::vector<uint8_t> frame(static_cast<size_t>(stride) * kHeight);
    // Fills the frame with i * 7 cut to 8 bits so the bytes vary: index 37 gives 259, stored as 3.
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 7);
    const FrameView view{frame.data(), kWidth, kHeight, stride, layout};
    for (auto _ : state) {
        // A new Bitmap is built each pass, so its allocation is part of the time measured.
        Bitmap bitmap = CopyFrameRect(view, {0, 0, kWidth, kHeight});
        benchmark::DoNotOptimize(bitmap.Data());
    }
    // Counts kWidth * kHeight * 4 bytes per pass whatever BytesPerPixel(layout) is, so the three
    // layouts' rates are on the same scale.
    state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 4);
}

void BM_FrameToBitmapBgrx(benchmark::State& state) {
    FrameToBitmap(state, PixelLayout::Bgrx);
}
void BM_FrameToBitmapRgbx(benchmark::State& state) {
    FrameToBitmap(state, PixelLayout::Rgbx);
}
void BM_FrameToBitmapRgb(benchmark::State& state) {
    FrameToBitmap(state, PixelLayout::Rgb);
}

void BM_Memcpy(benchmark::State& state) {
    // 1920 * 1080 * 4 = 8,294,400 bytes, the same count the frame benchmarks report.
    std::vector<uint8_t> source(size_t{kWidth} * kHeight * 4, 1);
    std::vector<uint8_t> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        // ClobberMemory makes the copied bytes count as observed, so the copy cannot be removed.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size()));
}

// A whole-screen capture from the frame a live PipeWire stream holds (shared memory, BGRx).
void BM_CaptureFromLiveStream(benchmark::State& state) {
    HeadlessGnome desktop;
    if (!desktop.Ok()) {
        // Without a headless session there is nothing to stream, so the case is reported as
        // skipped with the session's error.
        state.SkipWithError(desktop.Error().c_str());
        return;
    }
    // Set, overwriting any inherited value, before the platform is created below.
    setenv("WENZO_WAYLAND_SESSION", "mutter", 1);
    std::string error;
    std::unique_ptr<Platform> platform = CreatePlatform("wayland", &error);
    if (!platform || !platform->StartupProblem().empty()) {
        // A null platform reports the error CreatePlatform filled in; a platform with a startup
        // problem reports that text instead.
        state.SkipWithError(platform ? platform->StartupProblem().c_str() : error.c_str());
        return;
    }
    for (auto _ : state) {
        // Each pass asks for the whole screen from the frame the stream currently holds.
        Bitmap bitmap = platform->CaptureScreen({0, 0, kWidth, kHeight});
        benchmark::DoNotOptimize(bitmap.Data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 4);
}

#if defined(WENZO_PROGRAM) && defined(WENZO_PRACTICE_SERVER)
// Reads /proc/<pid>/stat and returns user plus system CPU time in seconds. The command name in
// field 2 can hold spaces and parentheses, so parsing starts after the last ')', and skipping ") "
// lands on field 3. Fields 14 and 15 are utime and stime in clock ticks; with 250 and 50 ticks and
// 100 ticks a second the result is 3.0. A missing file or a text without ')' gives 0.
double ProcessSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Wenzo (as a Wayland client, reading through the compositor's screen cast) monitoring the game
// with Always hint on: its processor time over 20 s of wall time, in per cent of one core.
void BM_WenzoMonitoringCpu(benchmark::State& state) {
    HeadlessGnome desktop;
    if (!desktop.Ok()) {
        state.SkipWithError(desktop.Error().c_str());
        return;
    }
    // Config, log and game artefacts go in a bench directory under the session's runtime
    // directory.
    const std::string artefacts = desktop.RuntimeDir() + "/bench";
    std::filesystem::create_directories(artefacts);
    WaylandPracticeBrowser game(desktop, artefacts);
    std::string error;
    // If the practice game does not start, the case is skipped with the reason Start filled in.
    if (!game.Start(WENZO_PRACTICE_SERVER, "seed=11", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string config = artefacts + "/wenzo.ini";
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the program is started.
    std::ofstream(config) << "[GENERAL]\nAlwaysHint:=1\nMinimizeToTray:=0\n[SOUND]\nPlaySoundOnStart2:=0\n";
    const std::string log = artefacts + "/wenzo.log";
    ChildProcess wenzo;
    // The program runs inside the headless session with the config above and status tracing, and
    // writes its output to the log read below.
    desktop.StartClient(wenzo,
                        {WENZO_PROGRAM, "--config", config, "--trace-status", "--ticker-url",
                         "http://127.0.0.1:1/tickertext/ticker.txt"},
                        log, {"QT_QPA_PLATFORM=wayland", "WENZO_WAYLAND_SESSION=mutter"});
    // Polls the log until the monitoring status line appears, giving up after 60 s.
    if (!WaitUntil([&] { return ReadTextFile(log).find("status: Monitoring game...") != std::string::npos; },
                   std::chrono::seconds(60))) {
        state.SkipWithError("Wenzo did not find the game");
        return;
    }
    for (auto _ : state) {
        const double before = ProcessSeconds(wenzo.Pid());
        const auto start = std::chrono::steady_clock::now();
        // Only the wall time actually measured is used below, not the nominal 20 s.
        std::this_thread::sleep_for(std::chrono::seconds(20));
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // CPU seconds used during the interval over wall seconds: 1.2 s of CPU in 20.0 s of wall
        // time records 6 per cent.
        state.counters["cpu_percent"] = 100.0 * (ProcessSeconds(wenzo.Pid()) - before) / wall;
    }
}
// One iteration, since each one sleeps 20 s and the figure is a counter rather than the loop time.
BENCHMARK(BM_WenzoMonitoringCpu)->Iterations(1)->Unit(benchmark::kSecond);
#endif

}  // namespace

// These registrations sit outside the conditional block, so they exist in every build.
BENCHMARK(BM_FrameToBitmapBgrx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameToBitmapRgbx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameToBitmapRgb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureFromLiveStream)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
