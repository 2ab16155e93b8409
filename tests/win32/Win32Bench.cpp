// Speed under Wine, by hand (not a test): screen capture of 1920 x 1080 through BitBlt from the
// screen into a DIB section, beside a memcpy of the same bytes, and one locked monitoring read.
//   scripts/wine-session.sh scripts/wine-run.sh build/win64/tests/win32/bench-win32.exe
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "PracticeGame.h"
#include "PracticeLayout.h"
#include "PracticeRenderer.h"
#include "engine/SolverRun.h"
#include "platform/sim/SimDesktop.h"
#include "screen/GameScreen.h"

namespace {

using Clock = std::chrono::steady_clock;

// Median and fastest microseconds of one call, over rounds of `batch` calls each.
void Measure(const char* name, int rounds, int batch, const std::function<void()>& once) {
    std::vector<double> perCall;
    for (int r = 0; r < rounds; ++r) {
        const auto start = Clock::now();
        for (int i = 0; i < batch; ++i) once();
        perCall.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / batch);
    }
    std::sort(perCall.begin(), perCall.end());
    std::printf("%-44s median %9.1f us   fastest %9.1f us   (%d x %d calls)\n", name, perCall[perCall.size() / 2],
                perCall.front(), rounds, batch);
}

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

void LockedMonitoringRead() {
    Bitmap picture(1920, 1080, 32);
    picture.Fill(0x181A26);
    practice::GameOptions options;
    options.seed = 11;
    practice::PracticeGame game(options);
    game.Click(practice::kSideButtonRegion.x1 + 4, practice::kSideButtonRegion.y1 + 4);
    practice::PracticeRenderer::Render(game, {picture.Data(), 1920, 1080, 1920, 460, 90});

    PreparedDesktop desktop({1920, 1080});
    SetCurrentPlatform(&desktop);
    GameScreen::ResetProcessState();
    Solver().Reset();
    SimWindowSpec spec;
    spec.title = "Vexlo - Chromium";
    spec.className = "Chromium";
    spec.rect = {0, 0, 1920, 1080};
    spec.pixels = PicturePixels(picture);
    desktop.CreateWindow(std::move(spec));
    GameScreen screen;
    for (int cycle = 0; cycle < 9 && !AreaLocked; ++cycle) screen.BuildSnapshot();
    if (!AreaLocked || screen.BuildSnapshot() != "......X.") {
        std::printf("locked monitoring read: the practice game was not read\n");
    } else {
        // The capture is prepared outside the timed part, as in the native benchmark: a copy of
        // the picture costs about what the memcpy above does.
        std::vector<double> perCall;
        for (int i = 0; i < 200; ++i) {
            desktop.next = picture;
            const auto start = Clock::now();
            screen.BuildSnapshot();
            perCall.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
        std::sort(perCall.begin(), perCall.end());
        std::printf("%-44s median %9.1f us   fastest %9.1f us   (200 reads)\n",
                    "locked monitoring read, capture excluded", perCall[perCall.size() / 2], perCall.front());
    }
    GameScreen::ResetProcessState();
    SetCurrentPlatform(nullptr);
}

}  // namespace

int main() {
    std::unique_ptr<Platform> platform = CreatePlatform("win32");
    const Size screen = platform->ScreenSize();
    std::printf("screen %d x %d\n", screen.width, screen.height);
    const Rect full{0, 0, 1920, 1080};
    Measure("capture 1920 x 1080 (BitBlt + DIB section)", 15, 4, [&] { platform->CaptureScreen(full); });
    std::vector<uint32_t> from(1920 * 1080, 0x123456), to(1920 * 1080);
    Measure("memcpy of the same 8 MB", 15, 20, [&] {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        from[to[7] & 1023] ^= 1;
    });
    LockedMonitoringRead();
    return 0;
}
