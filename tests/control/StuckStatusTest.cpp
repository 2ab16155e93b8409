// What the status line says when Wenzo sees the game but cannot get on with it: parts of the game
// outside the window's visible area, or auto-play reading the same screen for 15 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "PlayFixture.h"

namespace {

using practice::Screen;

// Adds to the play fixture a watch on how long the status line says "Playing..." while no shot is
// fired.
class StuckStatus : public PlayTest {
protected:
    // Runs on (a shot's pauses may take the clock past a step) while noting the longest stretch of
    // "Playing..." during which the game fired no shot.
    void RunNoting(uint32_t ms) {
        // Loops on the clock, not on a count, and stops at the first step at or past the end.
        for (const uint64_t end = desktop.Now() + ms; desktop.Now() < end;) {
            timers.RunFor(100);
            const uint64_t now = desktop.Now();
            // A new shot restarts the stretch.
            if (Game().Shots() != m_shots) {
                m_shots = Game().Shots();
                m_shotAt = now;
            }
            // Any other status text also restarts it.
            if (view.label[0] != "Playing...") {
                m_playingSince = now;
            }
            // The stretch runs from the later of the two, e.g. playing since 10000 and last shot
            // at 12000 gives 2000 at 14000.
            const uint64_t since = std::max(m_playingSince, m_shotAt);
            m_longestStillPlaying = std::max(m_longestStillPlaying, now - since);
        }
    }
    // Must be called before RunNoting, so earlier shots and status texts are not counted.
    void StartNoting() {
        m_shots = Game().Shots();
        m_shotAt = m_playingSince = desktop.Now();
        m_longestStillPlaying = 0;
    }

    int m_shots = 0;
    uint64_t m_shotAt = 0;
    uint64_t m_playingSince = 0;
    uint64_t m_longestStillPlaying = 0;
    // The window a blocking action creates, kept for the matching unblock action to destroy.
    WindowHandle m_other = 0;
};

}  // namespace

TEST_F(StuckStatus, GamePartsOutsideTheVisibleWindowAreSaidInsteadOfMonitoringOrPlaying) {
    const Rect fits = PracticeWindow::DefaultRect();  // 1400 x 1040 on a 1920 x 1080 screen
    const struct {
        const char* name;
        Rect rect;
        bool fits;
    } cases[] = {
        {"whole window on the screen", fits, true},
        {"page taller than the window: the arrow button below its bottom", {260, 0, 1660, 1000}, false},
        {"window pushed below the screen's bottom", {260, 100, 1660, 1140}, false},
        {"window pushed past the screen's left edge", {-520, 0, 880, 1040}, false},
        {"window pushed past the right edge, the game still on the screen", {700, 0, 2100, 1040}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the default play state, since the previous one toggled auto-play.
        ResetPlayState();
        OpenGame({}, c.rect);
        control.Start();
        // A new game window: its zoom wait and a whole round of searches.
        timers.RunFor(4000);
        const std::string expected = c.fits ? "Monitoring game..." : PlayControl::kDoesNotFitText;
        EXPECT_TRUE(RunUntil([&] { return view.label[0] == expected; }, 8000, 500)) << view.label[0];
        // OnAutoPlay toggles AutoPlayOn, as the two asserts show.
        control.OnAutoPlay();
        ASSERT_TRUE(AutoPlayOn);
        timers.RunFor(2000);
        EXPECT_EQ(view.label[0], c.fits ? "Playing..." : PlayControl::kDoesNotFitText);
        control.OnAutoPlay();
        ASSERT_FALSE(AutoPlayOn);

        // Put where it fits, the game is monitored as usual again.
        desktop.SetWindowRect(game->Handle(), fits);
        ASSERT_TRUE(RunUntil([&] { return view.label[0] == "Monitoring game..."; }, 5000, 500)) << view.label[0];
        // Stops the monitoring cycle before the next case starts it again on a new window.
        timers.KillTimer(PlayControl::kMonitorTimer);
    }
}

TEST_F(StuckStatus, AutoPlayReadingTheSameScreenFor15SecondsSaysItWaitsAndWhy) {
    const struct {
        const char* name;
        // Stops the game from going on; the second action lets it go on again.
        std::function<void()> block;
        std::function<void()> unblock;
        const char* text;
    } cases[] = {
        {"another window in front that the game cannot be raised over",
         [this] {
             // Activation requests are still counted but fail.
             desktop.refuseActivation = true;
             SimWindowSpec other;
             other.title = "Notes";
             other.className = "Editor";
             other.rect = {0, 900, 200, 1080};
             m_other = desktop.CreateWindow(other);
         },
         [this] {
             desktop.refuseActivation = false;
             desktop.DestroyWindow(m_other);
         },
         PlayControl::kWaitingBehindText},
        {"a window over the board, the game still in front",
         [this] {
             const Point o = ScreenOf(game->GameOrigin());
             SimWindowSpec other;
             other.title = "Notes";
             other.className = "Editor";
             // From the game origin over to past the anchor; activate false leaves the game in
             // front.
             other.rect = {o.x, o.y, o.x + practice::kAnchorX + 60, o.y + practice::kAnchorY - 60};
             other.activate = false;
             m_other = desktop.CreateWindow(other);
         },
         [this] { desktop.DestroyWindow(m_other); }, PlayControl::kWaitingNothingText},
        {"the game takes no input",
         [this] { desktop.dropInput = true; },
         [this] { desktop.dropInput = false; }, PlayControl::kWaitingNoAnswerText},
        {"the mouse button held down over the AutoPlay button",
         [this] {
             // Inside the view's AutoPlay button rectangle (1700, 900)-(1800, 940), so
             // IsOverAutoPlayButton holds while the button is held down.
             desktop.SetCursorPos({1750, 920});
             desktop.HoldPrimaryButton(true);
         },
         [this] { desktop.HoldPrimaryButton(false); }, PlayControl::kWaitingHeldText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetPlayState();
        OpenGame();
        ASSERT_TRUE(Locate());
        StartPlaying();
        control.Start();
        control.OnAutoPlay();
        StartNoting();
        RunNoting(3000);
        // Auto-play must have been shooting before the block, or the later checks would prove
        // nothing.
        ASSERT_GT(Game().Shots(), 0);

        c.block();
        const uint64_t blockedAt = desktop.Now();
        // One second after blocking, so a shot already under way is counted before the baseline is
        // taken.
        timers.RunFor(1000);
        const int shots = Game().Shots();
        StartNoting();
        // Runs to 13 s after blocking: still "Playing...", because 15 s without a new screen have
        // not yet passed.
        RunNoting(static_cast<uint32_t>(blockedAt + 13000 - desktop.Now()));
        EXPECT_EQ(view.label[0], "Playing...") << "not yet 15 s without anything new";
        // By 17 s the status must give the case's reason.
        RunNoting(static_cast<uint32_t>(blockedAt + 17000 - desktop.Now()));
        EXPECT_EQ(view.label[0], c.text);
        EXPECT_EQ(Game().Shots(), shots);
        // While blocked, "Playing..." never showed for more than a second beyond kQuietMs without
        // a shot.
        EXPECT_LE(m_longestStillPlaying, AutoPlayWatch::kQuietMs + 1000u);
        EXPECT_TRUE(AutoPlayOn);

        c.unblock();
        RunNoting(6000);
        EXPECT_EQ(view.label[0], "Playing...");
        // After unblocking, the status goes back and shots resume with auto-play still on.
        EXPECT_GT(Game().Shots(), shots) << "plays on";
        control.OnAutoPlay();
        timers.KillTimer(PlayControl::kMonitorTimer);
        CloseGame();
    }
}

TEST_F(StuckStatus, WholeRoundsNeverShowPlayingLongWithoutAShot) {
    OpenGame(ShortRounds());
    control.Start();
    timers.RunFor(2000);
    ASSERT_TRUE(screen.IsReady());
    control.OnAutoPlay();
    StartNoting();
    std::set<std::string> texts;
    // At most five virtual minutes of one-second steps, stopping once two rounds are done.
    for (int i = 0; i < 60 * 5 && control.Rounds() < 2; ++i) {
        RunNoting(1000);
        texts.insert(view.label[0]);
    }
    ASSERT_GE(control.Rounds(), 2);
    EXPECT_LE(m_longestStillPlaying, AutoPlayWatch::kQuietMs);
    // Normal play never shows a waiting text or the does-not-fit text.
    for (const std::string& text : texts) EXPECT_EQ(text.find("Waiting"), std::string::npos) << text;
    EXPECT_EQ(texts.count(PlayControl::kDoesNotFitText), 0u);
}
