#pragma once

#include <optional>
#include <utility>

#include "PracticeGame.h"
#include "PracticeLayout.h"
#include "PracticeRenderer.h"
#include "engine/SolverRun.h"
#include "platform/sim/SimDesktop.h"
#include "screen/GameScreen.h"

// The practice game in play on a full-screen 1920 x 1080 page of the simulated desktop, whose next
// capture is prepared outside the timed part, so that speed figures are those of the reading alone.
// Shared by the native benchmarks and the Windows one.
class ReadingSession {
public:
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

    explicit ReadingSession(bool withGame) : desktop({1920, 1080}), picture(Screenshot(withGame)) {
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
    ReadingSession(const ReadingSession&) = delete;
    ReadingSession& operator=(const ReadingSession&) = delete;

    void PrepareCapture() { desktop.next = picture; }
    // Reads until the area is locked and the board is in play; false when it never is.
    bool LockOnBoard() {
        for (int cycle = 0; cycle < 9 && !AreaLocked; ++cycle) screen.BuildSnapshot();
        return AreaLocked && screen.BuildSnapshot() == "......X.";
    }

    // The game's frame at (460, 90), its first round started; or the page alone.
    static Bitmap Screenshot(bool withGame) {
        Bitmap shot(1920, 1080, 32);
        shot.Fill(0x181A26);
        if (withGame) {
            practice::GameOptions options;
            options.seed = 11;
            practice::PracticeGame game(options);
            game.Click(practice::kSideButtonRegion.x1 + 4, practice::kSideButtonRegion.y1 + 4);
            practice::PracticeRenderer::Render(game, {shot.Data(), 1920, 1080, 1920, 460, 90});
        }
        return shot;
    }

    PreparedDesktop desktop;
    Bitmap picture;
    GameScreen screen;
};
