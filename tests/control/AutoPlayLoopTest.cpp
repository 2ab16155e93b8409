/*
 * Runs the play control's auto-play over the practice game on the simulated desktop and checks it
 * end to end. The tests cover rounds counted against the game's own count, the labels and the
 * stats log, the stop rules of play time and play-again, a game window that closes, live bitmaps
 * over a long run, and late frames. Each test opens a game and switches auto-play on through
 * StartAutoPlay, then advances the simulated timers or polls with RunUntil.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PlayFixture.h"

namespace {

using practice::Screen;

// True when any recorded click falls inside the region, shifted from game-frame to screen
// coordinates by origin; the right and bottom edges count as outside.
bool ClickedIn(const SimDesktop& desktop, Point origin, practice::Rect region) {
    for (const Point p : desktop.ClickPoints()) {
        if (p.x >= origin.x + region.x1 && p.x < origin.x + region.x2 && p.y >= origin.y + region.y1 &&
            p.y < origin.y + region.y2) {
            return true;
        }
    }
    return false;
}

class AutoPlayLoop : public PlayTest {
protected:
    // Uses ASSERT, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test when monitoring
    // never gets ready or auto-play does not switch on.
    void StartAutoPlay() {
        StartMonitoring();
        // The first search regions miss the game: it lies in the window's lower half.
        timers.RunFor(2000);
        ASSERT_TRUE(screen.IsReady());
        control.OnAutoPlay();
        ASSERT_TRUE(AutoPlayOn);
    }
    Point FrameOrigin() { return ScreenOf(game->GameOrigin()); }
};

}  // namespace

TEST_F(AutoPlayLoop, PlaysRoundAfterRoundFromTheStartScreenAndCountsThem) {
    // The process id keeps separate processes from sharing one log file.
    const std::string log = testing::TempDir() + "wenzo-stats-" + std::to_string(::getpid()) + ".csv";
    std::filesystem::remove(log);
    {
        // A line written beforehand shows that the control appends to the log rather than
        // truncating it.
        std::ofstream keep(log);
        keep << "kept line\n";
    }
    SetStatsLogPath(log);
    OpenGame(ShortRounds());
    ASSERT_EQ(Game().GetScreen(), Screen::Start);
    ASSERT_NO_FATAL_FAILURE(StartAutoPlay());

    int bestScore = 0;
    const bool threeRounds = RunUntil(
        [&] {
            // Round-over and bonus screens show the round's score, so the best one seen while
            // polling every 250 ms is what the high score must equal.
            if (Game().GetScreen() == Screen::RoundOver || Game().GetScreen() == Screen::Bonus) {
                bestScore = std::max(bestScore, Game().Score());
            }
            // Ending on the play screen after three counted rounds means the last round-over was
            // read and then clicked away.
            return control.Rounds() >= 3 && Game().GetScreen() == Screen::Play;
        },
        10 * 60 * 1000, 250);
    ASSERT_TRUE(threeRounds) << "rounds " << Game().Rounds() << " counted " << control.Rounds();
    EXPECT_TRUE(AutoPlayOn);
    EXPECT_EQ(control.Rounds(), Game().Rounds());
    EXPECT_EQ(view.label[2], "Rounds: " + std::to_string(Game().Rounds()));
    // The round-over screen prints the score here; the tokens face reads nothing.
    EXPECT_EQ(control.HighScore(), bestScore);
    EXPECT_EQ(view.label[3], "HiScore: " + std::to_string(bestScore));
    EXPECT_EQ(control.Tokens(), 0);
    EXPECT_TRUE(ClickedIn(desktop, FrameOrigin(), practice::kSideButtonRegion));
    EXPECT_TRUE(ClickedIn(desktop, FrameOrigin(), practice::kArrowButtonRegion));
    EXPECT_GT(Game().Shots(), 10);

    const std::vector<std::string> lines = ReadLines(log);
    // One line per counted round, after the kept line.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(control.Rounds()) + 1);
    EXPECT_EQ(lines[0], "kept line");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> f = Split(lines[i]);
        ASSERT_EQ(f.size(), 6u) << lines[i];
        // Each appended line has six comma-separated fields: a 20-character time, then the running
        // round number, which is 1 on the first appended line.
        EXPECT_EQ(f[0].size(), 20u) << lines[i];
        EXPECT_EQ(f[1], std::to_string(i)) << lines[i];
    }
    const std::vector<std::string> last = Split(lines.back());
    // The last line's fifth and sixth fields carry the high score and the token total.
    EXPECT_EQ(last[4], std::to_string(control.HighScore()));
    EXPECT_EQ(last[5], std::to_string(control.Tokens()));
    std::filesystem::remove(log);
}

TEST_F(AutoPlayLoop, NeverStopWithoutPlayAgainStopsAtTheFirstRoundOver) {
    // Play time 6 never stops on its own, so with play-again off auto-play must end at the first
    // round-over screen.
    PlayTime = 6;
    AlwaysPlayAgain = false;
    practice::GameOptions options = ShortRounds();
    // With the tokens counter face the tokens are read and the score is not, which is why the high
    // score stays 0.
    options.counter = practice::CounterFace::Tokens;
    OpenGame(options);
    ASSERT_NO_FATAL_FAILURE(StartAutoPlay());
    ASSERT_TRUE(RunUntil([] { return !AutoPlayOn; }, 5 * 60 * 1000, 1000));
    EXPECT_EQ(Game().GetScreen(), Screen::RoundOver);
    EXPECT_EQ(Game().Rounds(), 1);
    EXPECT_EQ(control.Rounds(), 1);
    EXPECT_EQ(control.Tokens(), Game().Tokens()) << "read from the tokens face";
    EXPECT_GT(control.Tokens(), 0);
    EXPECT_EQ(control.HighScore(), 0);
    // The button's face is back to its normal state, not Stop.
    EXPECT_FALSE(view.faces.back());
    EXPECT_FALSE(AlwaysPlayAgain);
}

TEST_F(AutoPlayLoop, PlayTimeOverStopsAtTheNextRoundOver) {
    PlayTime = 0;
    OpenGame(ShortRounds());
    ASSERT_NO_FATAL_FAILURE(StartAutoPlay());
    // Play time 0 arms a play-time timer of 3600000 ms, one hour.
    EXPECT_EQ(timers.Period(PlayControl::kPlayTimeTimer), 3600000u);
    timers.RunFor(5000);
    // The hour is up (the long run itself is measured by wenzo-playstats --hours).
    control.OnTimer(PlayControl::kPlayTimeTimer);
    // The expiry only clears play-again and disarms its own timer; the round in progress goes on
    // until its round-over screen.
    EXPECT_FALSE(AlwaysPlayAgain);
    EXPECT_FALSE(timers.IsArmed(PlayControl::kPlayTimeTimer));
    EXPECT_TRUE(AutoPlayOn) << "the round in progress is played out";
    ASSERT_TRUE(RunUntil([] { return !AutoPlayOn; }, 5 * 60 * 1000, 1000));
    EXPECT_EQ(Game().GetScreen(), Screen::RoundOver);
    EXPECT_EQ(Game().Rounds(), 1);

    // Switching auto-play on again re-arms the hour and turns play-again back on.
    control.OnAutoPlay();
    EXPECT_TRUE(AutoPlayOn);
    EXPECT_TRUE(AlwaysPlayAgain) << "a new play time allows playing again";
    EXPECT_EQ(timers.Period(PlayControl::kPlayTimeTimer), 3600000u);
}

TEST_F(AutoPlayLoop, GameWindowClosingMidPlayStopsAutoPlay) {
    OpenGame(ShortRounds());
    ASSERT_NO_FATAL_FAILURE(StartAutoPlay());
    timers.RunFor(4000);
    ASSERT_GT(Game().Shots(), 0);
    CloseGame();
    // Clearing the log right after closing makes the empty-log check prove that no input was sent
    // once the game was gone.
    desktop.ClearInputLog();
    timers.RunFor(3000);
    EXPECT_FALSE(AutoPlayOn);
    EXPECT_FALSE(view.faces.back());
    EXPECT_EQ(view.label[0], "Game Not Found");
    EXPECT_TRUE(desktop.InputLog().empty());
    // The control ends ready for a new action, not held in the middle of one.
    EXPECT_TRUE(control.m_bReady);
}

TEST_F(AutoPlayLoop, LongPlayKeepsMemoryFlat) {
    OpenGame(ShortRounds());
    ASSERT_NO_FATAL_FAILURE(StartAutoPlay());
    // After a whole round every marker picture has been taken once.
    ASSERT_TRUE(
        RunUntil([&] { return control.Rounds() >= 1 && Game().GetScreen() == Screen::Play; }, 5 * 60 * 1000, 1000));
    // The count is taken only after a whole round, so later marker pictures do not raise it; a
    // further minute of play must leave it unchanged.
    const long bitmaps = Bitmap::LiveCount();
    const int roundsBefore = Game().Rounds();
    timers.RunFor(60 * 1000);
    EXPECT_GT(Game().Rounds(), roundsBefore);
    EXPECT_EQ(Bitmap::LiveCount(), bitmaps);
    EXPECT_TRUE(AutoPlayOn);
}

// A software-rendered desktop: a few frames a second, each reaching the capture a second late. A
// round-ending shot must not be followed by a click before the round-over screen has been read:
// here rounds end low on the board, where a shot's aim point lies on the round-over box.
TEST_F(AutoPlayLoop, LateFramesStillSeeAndCountEveryRoundOver) {
    // Nine starting rows and a drop after every shot give the short, low-ending rounds this test
    // needs.
    practice::GameOptions options = ShortRounds(1);
    options.startRows = 9;
    options.shotsPerDrop = 1;
    OpenGame(options);
    frames->SetDelay(1000, 300);
    ASSERT_NO_FATAL_FAILURE(StartAutoPlay());
    int uncounted = 0;
    const bool threeRounds = RunUntil(
        [&] {
            // Outside a round-over screen the control's count must already match the game's; each
            // poll where it lags means a round-over screen was clicked away unread.
            if (Game().GetScreen() != Screen::RoundOver && control.Rounds() != Game().Rounds()) {
                ++uncounted;
            }
            return Game().Rounds() >= 3 && Game().GetScreen() == Screen::Play;
        },
        3 * 60 * 1000, 100);
    ASSERT_TRUE(threeRounds) << "rounds " << Game().Rounds() << " counted " << control.Rounds();
    EXPECT_EQ(control.Rounds(), Game().Rounds());
    EXPECT_EQ(uncounted, 0) << "a round-over screen was clicked away before it was read";
    EXPECT_EQ(view.label[2], "Rounds: " + std::to_string(Game().Rounds()));
    EXPECT_TRUE(AutoPlayOn);
}
