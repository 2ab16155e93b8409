/*
 * Unit tests of the play control over the practice game on the simulated desktop. They cover how
 * round-over snapshots are counted and written to labels and to the stats log, what the status
 * line says, and when the monitor pauses or draws hints. They also check how auto-play, play-hint
 * and show-hint arm their timers and respect the ready flag during a shot's pause, and how a held
 * button and a covered game are handled. Most tests run the simulated timers for set spans, then
 * check the labels, boards, hints and faces the view recorded; some feed snapshot texts to
 * UpdateCounters directly so they can count without playing.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "PlayFixture.h"
#include "engine/BoardState.h"

namespace {

using practice::Screen;

// Snapshot texts that UpdateCounters is given as a round-over screen and as a board in play.
constexpr const char* kRoundOver = "...X....";
constexpr const char* kInPlay = "......X.";

// The play control over a located practice game, monitoring as the main window starts it.
class PlayControlTest : public PlayTest {
protected:
    // Fails the test at once when the game area cannot be located.
    void OpenLocatedGame(practice::GameOptions options = {}) {
        OpenGame(options);
        ASSERT_TRUE(Locate());
    }
    void Monitor() {
        StartMonitoring();
        // Two seconds of timers give the monitor time to find the game before readiness is
        // checked.
        timers.RunFor(2000);
        ASSERT_TRUE(screen.IsReady());
    }
    // Opens a second window over the lower-left corner; it takes the foreground from the game,
    // which the counting and foreground tests rely on.
    WindowHandle CoverGame() {
        SimWindowSpec other;
        other.title = "Notes";
        other.className = "Editor";
        other.rect = {0, 900, 200, 1080};
        return desktop.CreateWindow(other);
    }
};

}  // namespace

TEST(ElapsedText, FormatsATimeOfDayThatWrapsAfterADay) {
    // Milliseconds are truncated, so 3661999 ms (1 h 1 min 1.999 s) shows as 01:01:01, and 25 h 5
    // s wraps past a day to 01:00:05.
    EXPECT_EQ(PlayControl::ElapsedText(0), "00:00:00");
    EXPECT_EQ(PlayControl::ElapsedText(3661999), "01:01:01");
    EXPECT_EQ(PlayControl::ElapsedText(25u * 3600000u + 5000u), "01:00:05");
}

TEST_F(PlayControlTest, CountsEachRoundOverScreenOnceAndReArmsOnlyWithTheGameInFront) {
    OpenLocatedGame();
    struct Step {
        const char* text;
        bool gameInFront;
        int32_t score, tokens;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int32_t rounds, highScore, tokens;
    };
    // Case 1: the first round-over counts (rounds 1, high 120, tokens 2), the repeat is ignored so
    // 500 never becomes the high score, and after in play re-arms the last one adds 80 and 1,
    // giving 2, 120 and 3. Case 2: an in-play snapshot with the game covered does not re-arm, so
    // the 300 round goes uncounted and tokens add up to 1 + 4. Case 3: negative reads leave high
    // score and tokens at 0, yet the round counts.
    const std::vector<Case> cases = {
        {"over, over again, in play, over",
         {{kRoundOver, true, 120, 2}, {kRoundOver, true, 500, 9}, {kInPlay, true, 0, 0}, {kRoundOver, true, 80, 1}},
         2,
         120,
         3},
        {"re-armed only in front",
         {{kRoundOver, true, 200, 1},
          {kInPlay, false, 0, 0},
          {kRoundOver, false, 300, 1},
          {kInPlay, true, 0, 0},
          {kRoundOver, true, 50, 4}},
         2,
         200,
         5},
        {"unreadable numbers", {{kRoundOver, true, -1, -1}}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh control for each case, so its counts start at zero; the readers return whatever
        // the step last stored, with tokens first.
        PlayControl counters(view, screen, engine);
        int32_t score = 0, tokens = 0;
        counters.SetCounterReaders([&] { return tokens; }, [&] { return score; });
        for (const Step& step : c.steps) {
            // The covering window exists only for its step; afterwards it is destroyed and the
            // game is brought back to the front.
            const WindowHandle other = step.gameInFront ? 0 : CoverGame();
            score = step.score;
            tokens = step.tokens;
            view.labels.clear();
            counters.UpdateCounters(step.text);
            if (other != 0) {
                desktop.DestroyWindow(other);
                desktop.SetForegroundWindow(game->Handle());
            }
        }
        EXPECT_EQ(counters.Rounds(), c.rounds) << c.name;
        EXPECT_EQ(counters.HighScore(), c.highScore) << c.name;
        EXPECT_EQ(counters.Tokens(), c.tokens) << c.name;
    }
}

TEST_F(PlayControlTest, RoundEndRewritesTheThreeLabelsInOrder) {
    OpenLocatedGame();
    control.SetCounterReaders([] { return 4; }, [] { return 90; });
    control.UpdateCounters(kRoundOver);
    control.UpdateCounters(kInPlay);
    control.SetCounterReaders([] { return 1; }, [] { return 30; });
    view.labels.clear();
    control.UpdateCounters(kRoundOver);
    // Labels 2, 3 and 4 are rewritten in that order; the high score keeps 90 over 30, and the
    // tokens add up, 4 + 1 = 5.
    const std::vector<std::pair<int, std::string>> expected = {{2, "Rounds: 2"}, {3, "HiScore: 90"}, {4, "Tokens: 5"}};
    EXPECT_EQ(view.labels, expected);
    EXPECT_TRUE(view.invalidated);
}

TEST_F(PlayControlTest, MarkerInTheLeftThirdKeepsTheRoundCount) {
    OpenLocatedGame();
    control.SetCounterReaders([] { return 2; }, [] { return 70; });
    // With the marker in the left third the round is not counted, yet the high score and tokens
    // are still taken.
    MarkerInLeftThird = true;
    control.UpdateCounters(kRoundOver);
    EXPECT_EQ(control.Rounds(), 0);
    EXPECT_EQ(control.HighScore(), 70);
    EXPECT_EQ(control.Tokens(), 2);
    EXPECT_EQ(view.label[2], "Rounds: 0");
}

TEST_F(PlayControlTest, ADesktopThatShowsNoWindowIsNamedInsteadOfGameNotFound) {
    const std::string reason = "Screen sharing was not allowed (the screen-sharing dialog was declined)";
    // The reason replaces the not-found text only while no window is found.
    control.SetBlindReason(reason);
    StartMonitoring();
    timers.RunFor(1500);
    EXPECT_EQ(view.label[0], reason);
    // Once a window is there after all, the usual texts return.
    OpenGame();
    timers.RunFor(1000);
    EXPECT_NE(view.label[0], reason);
}

TEST_F(PlayControlTest, StatusLineSaysWhatTheMonitorSees) {
    StartMonitoring();
    timers.RunFor(500);
    EXPECT_EQ(view.label[0], "Game Not Found");

    SimWindowSpec browser;
    browser.title = "New Tab - Chromium";
    browser.className = "Chrome_WidgetWin_1";
    browser.rect = {100, 100, 1100, 900};
    const WindowHandle tab = desktop.CreateWindow(browser);
    timers.RunFor(500);
    // The lowercase and the capitalised search texts are checked at different times after the
    // browser appears, half a second and four seconds.
    EXPECT_EQ(view.label[0], "searching for game area");
    timers.RunFor(3500);
    EXPECT_EQ(view.label[0], "Searching for game area");
    desktop.DestroyWindow(tab);

    OpenGame();
    AlwaysHint = true;
    // With AlwaysHint on, the new board starts a search, and the status line then reports that
    // search's end.
    ASSERT_TRUE(RunUntil([&] { return screen.IsReady(); }, 5000, 500));
    StartPlaying();
    timers.RunFor(1000);
    EXPECT_EQ(view.label[0], "Monitoring game...") << "the search of the new board has ended";
    // The worker runs in real time and may end before the step looks; hold its flag up instead.
    Solver().Thinking.store(true);
    control.MonitorStep();
    Solver().Thinking.store(false);
    EXPECT_EQ(view.label[0], "Thinking...");
    timers.RunFor(500);
    EXPECT_EQ(view.label[0], "Monitoring game...");

    control.OnAutoPlay();
    ASSERT_TRUE(AutoPlayOn);
    bool playing = false;
    // The playing text shows only during an action, so it is sampled every 100 ms for two seconds
    // rather than checked once.
    for (int i = 0; i < 20; ++i) {
        timers.RunFor(100);
        playing = playing || view.label[0] == "Playing...";
    }
    EXPECT_TRUE(playing);
}

TEST_F(PlayControlTest, BugReportWindowPausesTheMonitoring) {
    OpenGame();
    Monitor();
    SimWindowSpec report;
    report.title = "Send Bug Report";
    report.className = "libBRDlg";
    report.rect = {10, 10, 400, 300};
    const WindowHandle dialog = desktop.CreateWindow(report);
    view.labels.clear();
    view.boards.clear();
    // While the bug-report window exists the monitor keeps its timer armed but reads and shows
    // nothing; half a second after the window closes, boards come in again.
    timers.RunFor(3000);
    EXPECT_TRUE(view.labels.empty());
    EXPECT_TRUE(view.boards.empty());
    EXPECT_TRUE(timers.IsArmed(PlayControl::kMonitorTimer));
    desktop.DestroyWindow(dialog);
    timers.RunFor(500);
    EXPECT_FALSE(view.boards.empty());
}

TEST_F(PlayControlTest, WithoutAlwaysHintTheMonitorReadsButStartsNoSearch) {
    OpenGame();
    Monitor();
    StartPlaying();
    view.boards.clear();
    timers.RunFor(2000);
    // Four boards in two seconds, one for each 500 ms monitoring step, with no hint drawn and no
    // search started.
    EXPECT_EQ(view.boards.size(), 4u);
    EXPECT_TRUE(view.hints.empty());
    EXPECT_TRUE(Solver().lastStartedSnapshot.empty());
}

TEST_F(PlayControlTest, AutoPlayArmsItsTimersAndLiftsThePointer) {
    OpenLocatedGame();
    struct Case {
        int playTime;
        uint32_t duration;
    };
    // Play times 0, 3 and 5 arm 1, 8 and 24 hours; play time 6 arms no play-time timer, so its
    // period reads 0.
    const Case cases[] = {{0, 3600000}, {3, 28800000}, {5, 86400000}, {6, 0}};
    for (const Case& c : cases) {
        PlayTime = c.playTime;
        AlwaysPlayAgain = false;
        // Auto-play lifts the pointer by 25 pixels, from y 700 to 675.
        desktop.SetCursorPos({700, 700});
        control.OnAutoPlay();
        ASSERT_TRUE(AutoPlayOn) << c.playTime;
        EXPECT_EQ(desktop.CursorPos(), (Point{700, 675})) << c.playTime;
        EXPECT_EQ(timers.Period(PlayControl::kAutoPlayTimer), 500u);
        EXPECT_EQ(timers.Period(PlayControl::kPlayTimeTimer), c.duration) << c.playTime;
        EXPECT_EQ(timers.Period(PlayControl::kElapsedTimer), 1000u);
        EXPECT_EQ(timers.Period(PlayControl::kForegroundTimer), 500u);
        // Play-again is switched on for every play time except 6, although it was cleared before
        // the switch-on.
        EXPECT_EQ(AlwaysPlayAgain, c.playTime < 6) << c.playTime;
        EXPECT_TRUE(view.faces.back());
        control.OnAutoPlay();
        EXPECT_FALSE(AutoPlayOn);
        EXPECT_FALSE(view.faces.back());
        // Switching off disarms every timer listed here.
        for (const int id : {105, 106, 107, 109}) {
            EXPECT_FALSE(timers.IsArmed(id)) << id;
        }
    }
}

TEST_F(PlayControlTest, AutoPlayWithoutAGameAreaDoesNothing) {
    // Nothing is located, so both commands are refused: no flag is set, no face is drawn and no
    // timer is armed.
    control.OnAutoPlay();
    control.OnPlayHint();
    EXPECT_FALSE(AutoPlayOn);
    EXPECT_FALSE(SingleShot);
    EXPECT_TRUE(view.faces.empty());
    EXPECT_FALSE(timers.IsArmed(PlayControl::kAutoPlayTimer));
}

TEST_F(PlayControlTest, ElapsedTimeShowsFromAMinuteAfterStartUp) {
    OpenGame();
    Monitor();
    control.OnAutoPlay();
    // During the first minute after start-up no elapsed time is shown; once 60 s have passed in
    // all, the display is enabled.
    timers.RunFor(10000);
    EXPECT_TRUE(view.label[1].empty());
    control.OnAutoPlay();
    timers.RunFor(50000);
    EXPECT_TRUE(control.m_bElapsedEnabled);
    control.OnAutoPlay();
    timers.RunFor(5000);
    // The time counts from the latest switch-on, not from start-up, and the label keeps its value
    // while auto-play is off.
    EXPECT_EQ(view.label[1], "00:00:05");
    control.OnAutoPlay();
    timers.RunFor(5000);
    EXPECT_EQ(view.label[1], "00:00:05") << "keeps its last value";
}

TEST_F(PlayControlTest, ShowHintDrawsTheEnginesShot) {
    OpenGame();
    Monitor();
    StartPlaying();
    timers.RunFor(500);
    view.hints.clear();
    // A search starts and, unless it has already ended, timer 110 draws its hint.
    control.OnShowHint();
    // After 40 ms exactly one hint has been drawn, the engine's best shot, and the wait timer is
    // no longer armed.
    timers.RunFor(40);
    ASSERT_EQ(view.hints.size(), 1u);
    const BoardPoint best = Engine::FindBestShot();
    EXPECT_EQ(view.hints[0], (std::vector<int32_t>{best.x, best.y}));
    EXPECT_FALSE(timers.IsArmed(PlayControl::kShowHintWaitTimer));

    // The search has already ended, so the second call draws its hint at once, without the wait
    // timer.
    control.OnShowHint();
    ASSERT_EQ(view.hints.size(), 2u) << "a finished search is drawn at once";
    EXPECT_EQ(view.hints[1], view.hints[0]);
}

TEST_F(PlayControlTest, AlwaysHintFollowsTheBoard) {
    AlwaysHint = true;
    OpenGame();
    Monitor();
    StartPlaying();
    timers.RunFor(1000);
    const std::vector<int32_t> first = view.hints.back();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first, (std::vector<int32_t>{Engine::FindBestShot().x, Engine::FindBestShot().y}));
    // Clicks the hinted point as a user would, so the board changes and a new hint has to follow.
    UserClick(first.size() == 2 ? Point{first[0], first[1]} : Point{});
    ASSERT_EQ(Game().Shots(), 1);
    const std::size_t before = view.hints.size();
    timers.RunFor(3000);
    EXPECT_GE(view.hints.size(), before + 5) << "every monitoring step passes the hint on";
    const std::vector<int32_t> second = view.hints.back();
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second, (std::vector<int32_t>{Engine::FindBestShot().x, Engine::FindBestShot().y}));
}

TEST_F(PlayControlTest, PlayHintPlaysExactlyOneActionAndStops) {
    OpenGame();
    Monitor();
    desktop.SetCursorPos({700, 700});
    control.OnPlayHint();
    EXPECT_TRUE(AutoPlayOn);
    // Unlike auto-play, play-hint leaves the pointer where it was.
    EXPECT_EQ(desktop.CursorPos(), (Point{700, 700}));
    ASSERT_TRUE(RunUntil([] { return !AutoPlayOn; }, 5000, 50));
    // From the start screen the single action is the side button's click.
    EXPECT_EQ(Game().GetScreen(), Screen::Play) << "the side button was pressed";
    EXPECT_EQ(Clicks(), 1);
    EXPECT_FALSE(SingleShot);

    // The second play-hint, now in play, makes exactly one shot, and no more clicks follow it.
    timers.RunFor(1000);
    control.OnPlayHint();
    ASSERT_TRUE(RunUntil([] { return !AutoPlayOn; }, 5000, 50));
    EXPECT_EQ(Clicks(), 2);
    EXPECT_EQ(Game().Shots(), 1);
    timers.RunFor(3000);
    EXPECT_EQ(Clicks(), 2);
    EXPECT_FALSE(view.faces.back());
}

TEST_F(PlayControlTest, PlayHintWhileAutoPlayRunsDoesNothing) {
    OpenGame();
    Monitor();
    control.OnAutoPlay();
    control.OnPlayHint();
    EXPECT_FALSE(SingleShot);
    EXPECT_TRUE(AutoPlayOn);
}

// The shot's pause runs inside the timer handler that plays it, so the test's actions are armed
// beforehand and run from within that pause.
TEST_F(PlayControlTest, AutoPlaySwitchedOffDuringThePausePreventsTheClick) {
    OpenGame();
    Monitor();
    StartPlaying();
    // A slow play speed makes the pause long enough for the action armed at 1500 ms to run inside
    // it.
    PlaySpeed = 10;
    const int before = Clicks();
    bool busy = false;
    control.OnAutoPlay();
    At(1500, [&] {
        // The ready flag is down while the shot's pause runs.
        busy = !control.m_bReady;
        control.OnAutoPlay();
    });
    timers.RunFor(6000);
    EXPECT_TRUE(busy) << "switched off during the pause";
    // Switching off during the pause cancels the click, leaves the control ready and disarms the
    // auto-play timer.
    EXPECT_EQ(Clicks(), before);
    EXPECT_EQ(Game().Shots(), 0);
    EXPECT_TRUE(control.m_bReady);
    EXPECT_FALSE(timers.IsArmed(PlayControl::kAutoPlayTimer));
}

TEST_F(PlayControlTest, ReadyFlagKeepsASecondActionOutDuringThePause) {
    OpenGame();
    Monitor();
    StartPlaying();
    PlaySpeed = 10;
    std::size_t boardsEarly = 0, boardsLate = 0;
    control.OnAutoPlay();
    bool busy = false;
    At(1000, [&] {
        boardsEarly = view.boards.size();
        busy = !control.m_bReady;
        // Show-hint, an auto-play tick and, at 1200 ms, play-hint all arrive during the pause, and
        // each is refused.
        control.OnShowHint();
        // An auto-play tick in the middle of the action (it comes whenever the shot waited for
        // the solver).
        control.OnTimer(PlayControl::kAutoPlayTimer);
    });
    At(1200, [&] { control.OnPlayHint(); });
    At(3400, [&] { boardsLate = view.boards.size(); });
    timers.RunFor(4000);
    EXPECT_TRUE(busy);
    EXPECT_EQ(boardsLate, boardsEarly) << "and read nothing";
    EXPECT_FALSE(timers.IsArmed(PlayControl::kShowHintWaitTimer));
    EXPECT_FALSE(SingleShot);
    // Only the single shot of the action in progress was played.
    EXPECT_EQ(Game().Shots(), 1);
    EXPECT_TRUE(control.m_bReady);
}

TEST_F(PlayControlTest, HoldingThePrimaryButtonStopsAutoPlay) {
    struct Case {
        const char* name;
        Point pointer;
        int moveBy;
        bool stops;
    };
    const Case cases[] = {
        {"held still", {100, 1000}, 0, true},
        {"moved within 15 pixels", {100, 1000}, 15, true},
        {"over the AutoPlay button", {1750, 920}, 0, false},
    };
    for (const Case& c : cases) {
        // Each case starts from a cleared state and a freshly opened game.
        ResetPlayState();
        OpenGame();
        ASSERT_TRUE(Locate());
        control.OnAutoPlay();
        timers.RunFor(3000);
        desktop.SetCursorPos(c.pointer);
        desktop.HoldPrimaryButton(true);
        timers.RunFor(1500);
        desktop.SetCursorPos({c.pointer.x + c.moveBy, c.pointer.y});
        timers.RunFor(1000);
        EXPECT_TRUE(AutoPlayOn) << c.name << ": not yet 3 s";
        timers.RunFor(1500);
        EXPECT_EQ(AutoPlayOn, !c.stops) << c.name;
        desktop.HoldPrimaryButton(false);
        // Auto-play that is still on gets switched off, so the next case starts without it.
        if (AutoPlayOn) {
            control.OnAutoPlay();
        }
    }
}

TEST_F(PlayControlTest, MovingTheHeldPointerFartherRestartsTheWait) {
    OpenLocatedGame();
    control.OnAutoPlay();
    timers.RunFor(1000);
    desktop.SetCursorPos({100, 1000});
    desktop.HoldPrimaryButton(true);
    timers.RunFor(2000);
    // A 16-pixel move, one more than the 15 tolerated, restarts the 3 s wait: 2.5 s after the move
    // auto-play is still on, and 4 s after it, off.
    desktop.SetCursorPos({116, 1000});
    timers.RunFor(2500);
    EXPECT_TRUE(AutoPlayOn);
    timers.RunFor(1500);
    EXPECT_FALSE(AutoPlayOn);
}

TEST_F(PlayControlTest, ForegroundKeeperLeavesAGameThatCameBackAlone) {
    OpenGame();
    Monitor();
    control.OnAutoPlay();
    timers.RunFor(1000);
    CoverGame();
    timers.RunFor(600);
    // The game regains the front by itself before the keeper's next check, so the keeper makes no
    // activation of its own.
    desktop.SetForegroundWindow(game->Handle());
    const int activations = desktop.activations;
    timers.RunFor(3000);
    EXPECT_EQ(desktop.activations, activations);
}

TEST_F(PlayControlTest, ForegroundKeeperBringsTheGameBackAfterTwoChecksBehind) {
    OpenGame();
    Monitor();
    control.OnAutoPlay();
    timers.RunFor(1000);
    CoverGame();
    timers.RunFor(600);
    EXPECT_NE(desktop.ForegroundWindow(), game->Handle());
    // At 600 ms and at 2600 ms the game is still behind; at 3600 ms it is back in front.
    timers.RunFor(2000);
    EXPECT_NE(desktop.ForegroundWindow(), game->Handle()) << "3 s between the checks";
    timers.RunFor(1000);
    EXPECT_EQ(desktop.ForegroundWindow(), game->Handle());
}

TEST_F(PlayControlTest, StatsLogGetsOneLinePerCountedRoundAndNeverStopsTheGame) {
    OpenLocatedGame();
    const std::string log = testing::TempDir() + "wenzo-round-" + std::to_string(::getpid()) + ".csv";
    std::remove(log.c_str());
    SetStatsLogPath(log);
    control.SetCounterReaders([] { return 4; }, [] { return 90; });
    // The repeated round-over is counted once, so the log holds a single line.
    control.UpdateCounters(kRoundOver);
    control.UpdateCounters(kRoundOver);
    std::FILE* file = std::fopen(log.c_str(), "r");
    ASSERT_NE(file, nullptr);
    char line[128] = {};
    ASSERT_NE(std::fgets(line, sizeof line, file), nullptr);
    // After the 20-character time come rounds 1, score 90, tokens 4, high score 90 and tokens
    // total 4.
    EXPECT_STREQ(line + 20, ",1,90,4,90,4\n") << line;
    EXPECT_EQ(std::fgets(line, sizeof line, file), nullptr) << "counted once";
    std::fclose(file);
    std::remove(log.c_str());

    // A log in a folder that does not exist is not written, yet counting goes on: in play re-arms,
    // and the next round-over brings the rounds to 2.
    SetStatsLogPath(testing::TempDir() + "no-such-folder/stats.csv");
    control.UpdateCounters(kInPlay);
    control.UpdateCounters(kRoundOver);
    EXPECT_EQ(view.label[2], "Rounds: 2");
}
