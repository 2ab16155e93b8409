#include <benchmark/benchmark.h>

#include <optional>

#include "PracticeGame.h"
#include "PracticeLayout.h"
#include "PracticeRenderer.h"
#include "engine/BoardState.h"
#include "engine/SolverRun.h"
#include "platform/sim/SimDesktop.h"
#include "screen/GameScreen.h"

namespace {

// A desktop whose next screen capture is prepared outside the timed part, so that the figures are
// those of the reading alone.
class PreparedDesktop : public SimDesktop {
public:
    using SimDesktop::SimDesktop;
    Bitmap CaptureScreen(const Rect& screen) override {
        if (next) {
            Bitmap shot = std::move(*next);
            next.reset();
            return shot;
        }
        return SimDesktop::CaptureScreen(screen);
    }
    std::optional<Bitmap> next;
};

// The practice game in play, its frame on a full-screen 1920 x 1080 page.
Bitmap GameScreenshot(bool withGame) {
    Bitmap screen(1920, 1080, 32);
    screen.Fill(0x181A26);
    if (withGame) {
        practice::GameOptions options;
        options.seed = 11;
        practice::PracticeGame game(options);
        game.Click(practice::kSideButtonRegion.x1 + 4, practice::kSideButtonRegion.y1 + 4);
        practice::PracticeRenderer::Render(game, {screen.Data(), 1920, 1080, 1920, 460, 90});
    }
    return screen;
}

class ReadingSession {
public:
    explicit ReadingSession(bool withGame) : desktop({1920, 1080}), picture(GameScreenshot(withGame)) {
        SetCurrentPlatform(&desktop);
        GameScreen::ResetProcessState();
        Solver().Reset();
        SimWindowSpec spec;
        spec.title = "Vexlo - Chromium";
        spec.className = "Chromium";
        spec.rect = {0, 0, 1920, 1080};
        spec.pixels = PicturePixels(picture);
        desktop.CreateWindow(std::move(spec));
    }
    ~ReadingSession() {
        GameScreen::ResetProcessState();
        SetCurrentPlatform(nullptr);
    }
    void PrepareCapture() { desktop.next = picture; }

    PreparedDesktop desktop;
    Bitmap picture;
    GameScreen screen;
};

// One monitoring read with the area locked and the board in play: the game-area check around the
// marker, the four marker readers, the pieces and launcher, and the board picture.
void BM_LockedMonitoringRead(benchmark::State& state) {
    ReadingSession session(true);
    for (int cycle = 0; cycle < 8 && !AreaLocked; ++cycle) {
        session.screen.BuildSnapshot();
    }
    session.screen.BuildSnapshot();
    if (!AreaLocked || session.screen.BuildSnapshot() != "......X." || Board().pieces.empty()) {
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
