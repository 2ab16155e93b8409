// Plays the practice game over a fixed set of seeds, once with the companion's auto-play on the
// simulated desktop (reading pixels, clicking through SendInput) and once with a player that
// shoots at random at the same pace, and prints rounds, mean score and mean shots per round.
//
//   wenzo-playstats [--seeds N] [--minutes M] [--hours H]
//
// --hours runs the companion alone for that long on one seed and reports the wall time and whether
// the live bitmaps stayed flat.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "PracticeWindow.h"
#include "control/MainDialogView.h"
#include "control/PlayControl.h"
#include "control/VirtualTimerHost.h"
#include "engine/Engine.h"
#include "engine/SolverRun.h"
#include "screen/GameScreen.h"
#include "screen/PlayFlags.h"
#include "settings/Settings.h"

namespace {

using practice::PracticeGame;
using practice::Screen;

class SilentView : public MainDialogView {
public:
    // Accepts only slots 0 to 4 and discards the text; the view always reports itself expanded and
    // the pointer never over the auto-play button.
    bool SetLabelText(int slot, const std::string&, bool) override { return slot >= 0 && slot <= 4; }
    void SetAutoPlayButton(bool) override {}
    bool IsExpanded() const override { return true; }
    void DisplaySetBoard(const std::string&) override {}
    void DisplaySetHint(const std::vector<int32_t>&) override {}
    bool IsOverAutoPlayButton(Point) override { return false; }
};

// Totals over finished rounds; Print turns them into means.
struct Tally {
    int rounds = 0;
    long score = 0;
    long shots = 0;

    void Add(const Tally& other) {
        rounds += other.rounds;
        score += other.score;
        shots += other.shots;
    }
};

// Counts finished rounds by watching the game's screen (the tool's oracle, not the companion's).
class RoundWatcher {
public:
    // Counts a round only on the change into RoundOver, so a round-over screen seen across many
    // looks counts once; it must be called often enough not to miss one. Shots are those since the
    // previous round ended: 30 at the first end and 55 at the second count 25 for the second
    // round.
    void Look(const PracticeGame& game) {
        const bool over = game.GetScreen() == Screen::RoundOver;
        if (over && !m_over) {
            ++tally.rounds;
            tally.score += game.Score();
            tally.shots += game.Shots() - m_shotsAtStart;
            m_shotsAtStart = game.Shots();
        }
        m_over = over;
    }
    Tally tally;

private:
    bool m_over = false;
    int m_shotsAtStart = 0;
};

// Default options apart from the seed.
practice::GameOptions Options(uint32_t seed) {
    practice::GameOptions options;
    options.seed = seed;
    return options;
}

// Polls the solver's Thinking flag every 50 microseconds until it clears.
void WaitForSolver() {
    while (Solver().Thinking.load(std::memory_order_acquire)) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

struct CompanionRun {
    Tally tally;
    long bitmapsAfterFirstMinute = 0;
    long bitmapsAtEnd = 0;
};

// Installs the simulated desktop and timer host as the current platform, resets process state and
// settings, runs for ms of virtual time, then undoes it all in reverse. The sleep hook makes each
// desktop sleep wait for the solver.
CompanionRun PlayCompanion(uint32_t seed, uint64_t ms) {
    SimDesktop desktop;
    VirtualTimerHost timers;
    SetCurrentPlatform(&desktop);
    SetCurrentTimerHost(&timers);
    GameScreen::ResetProcessState();
    Solver().Reset();
    AutoPlayOn = false;
    SingleShot = false;
    PlaySpeed = 2;
    AlwaysHint = false;
    AlwaysPlayAgain = true;
    PlayTime = 6;
    desktop.SetSleepHook([](uint32_t) { WaitForSolver(); });
    CompanionRun run;
    {
        PracticeWindow window(desktop, Options(seed));
        SilentView view;
        GameScreen screen;
        Engine engine;
        PlayControl control(view, screen, engine);
        timers.SetHandler([&](int id) { control.OnTimer(id); });
        control.Start();
        // Two seconds of virtual time pass before auto-play is switched on.
        timers.RunFor(2000);
        control.OnAutoPlay();
        RoundWatcher watcher;
        // Time moves in 250 ms slices with a look at the game after each. The sample at t == 60000
        // comes after 2000 + 60250 ms of virtual time and stays 0 when ms is 60000 or less.
        for (uint64_t t = 0; t < ms; t += 250) {
            timers.RunFor(250);
            watcher.Look(window.Game());
            if (t == 60000) {
                run.bitmapsAfterFirstMinute = Bitmap::LiveCount();
            }
        }
        run.bitmapsAtEnd = Bitmap::LiveCount();
        run.tally = watcher.tally;
        // OnAutoPlay toggles, so it is called again only if auto-play is still on.
        if (AutoPlayOn) {
            control.OnAutoPlay();
        }
        // The handler captures control by reference, so it is cleared before control goes out of
        // scope at the brace below.
        timers.SetHandler({});
    }
    // Waits for any solver work still in progress before the hook is cleared and the state reset.
    WaitForSolver();
    desktop.SetSleepHook({});
    GameScreen::ResetProcessState();
    Solver().Reset();
    SetCurrentTimerHost(nullptr);
    SetCurrentPlatform(nullptr);
    return run;
}

// A player that presses the buttons between rounds and otherwise shoots at a random point of the
// playfield, one action per 1204 ms (the companion's pace at speed 2).
Tally PlayRandom(uint32_t seed, uint64_t ms) {
    PracticeGame game(Options(seed));
    // Seeded from the seed, so each seed gives its own repeatable sequence of points.
    std::mt19937 random(seed * 7919u + 1u);
    RoundWatcher watcher;
    const practice::Rect field = practice::kPlayfield;
    std::uniform_int_distribution<int> x(field.x1, field.x2);
    // Shots aim only at the upper half of the playfield, from y1 to the midpoint.
    std::uniform_int_distribution<int> y(field.y1, (field.y1 + field.y2) / 2);
    for (uint64_t t = 0; t < ms; t += 1204) {
        // One action per period: a click a few pixels inside the button region for the current
        // screen, or a shot while playing.
        switch (game.GetScreen()) {
            case Screen::Start:
                game.Click(practice::kSideButtonRegion.x1 + 10, practice::kSideButtonRegion.y1 + 10);
                break;
            case Screen::Play:
                game.Click(x(random), y(random));
                break;
            case Screen::RoundOver:
                game.Click(practice::kRoundOverRegion.x1 + 10, practice::kRoundOverRegion.y1 + 10);
                break;
            case Screen::Bonus:
                game.Click(practice::kArrowButtonRegion.x1 + 5, practice::kArrowButtonRegion.y1 + 5);
                break;
        }
        // 1204 ms is exactly 28 steps of 43 ms, with the watcher looking after each step.
        for (int step = 0; step < 1204; step += 43) {
            game.Advance(43);
            watcher.Look(game);
        }
    }
    return watcher.tally;
}

void Print(const char* who, const Tally& t) {
    // Zero rounds divides by 1, so the means print as 0.
    const double rounds = t.rounds > 0 ? t.rounds : 1;
    std::printf("%-10s rounds %4d   mean score %8.1f   mean shots per round %6.1f\n", who, t.rounds, t.score / rounds,
                t.shots / rounds);
}

}  // namespace

int main(int argc, char** argv) {
    int seeds = 5;
    double minutes = 20;
    double hours = 0;
    // Options come in name-value pairs; a last option without a value is ignored, and atoi or atof
    // turn an unreadable value into 0.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--seeds") {
            seeds = std::atoi(argv[i + 1]);
        } else if (option == "--minutes") {
            minutes = std::atof(argv[i + 1]);
        } else if (option == "--hours") {
            hours = std::atof(argv[i + 1]);
        } else {
            std::fprintf(stderr, "usage: wenzo-playstats [--seeds N] [--minutes M] [--hours H]\n");
            return 2;
        }
    }
    // Fixes the C library generator for any code that draws from rand.
    std::srand(1);
    // With --hours only the companion runs, on seed 1, and the exit status is 0 only when the live
    // bitmap count at the end equals the one after the first minute.
    if (hours > 0) {
        const auto start = std::chrono::steady_clock::now();
        const CompanionRun run = PlayCompanion(1, static_cast<uint64_t>(hours * 3600000.0));
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        Print("companion", run.tally);
        std::printf("%.2f h of virtual play in %.1f s; live bitmaps after the first minute %ld, at the end %ld\n",
                    hours, wall, run.bitmapsAfterFirstMinute, run.bitmapsAtEnd);
        return run.bitmapsAtEnd == run.bitmapsAfterFirstMinute ? 0 : 1;
    }
    const uint64_t ms = static_cast<uint64_t>(minutes * 60000.0);
    Tally companion, random;
    // Seeds run from 1 to seeds, each played by both players for the same virtual time; a seed
    // count of 0 or less plays nothing.
    for (int seed = 1; seed <= seeds; ++seed) {
        const Tally c = PlayCompanion(static_cast<uint32_t>(seed), ms).tally;
        const Tally r = PlayRandom(static_cast<uint32_t>(seed), ms);
        std::printf("seed %d: companion %d rounds, random %d rounds\n", seed, c.rounds, r.rounds);
        companion.Add(c);
        random.Add(r);
    }
    std::printf("%d seeds x %.0f minutes of play, default practice options, speed 2\n", seeds, minutes);
    Print("companion", companion);
    Print("random", random);
    return 0;
}
