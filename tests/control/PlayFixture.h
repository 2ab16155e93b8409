#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "PracticeFrameCache.h"
#include "PracticeRenderer.h"
#include "PracticeWindow.h"
#include "control/MainDialogView.h"
#include "control/PlayControl.h"
#include "control/StatsLogPath.h"
#include "control/VirtualTimerHost.h"
#include "engine/Engine.h"
#include "engine/SolverRun.h"
#include "platform/sim/SimDesktop.h"
#include "screen/GameScreen.h"
#include "screen/PlayFlags.h"
#include "settings/Settings.h"

// The main window as the play control sees it, recording what it is asked to show.
class RecordingView : public MainDialogView {
public:
    bool SetLabelText(int slot, const std::string& text, bool invalidate) override {
        if (slot < 0 || slot > 4) {
            return false;
        }
        labels.emplace_back(slot, text);
        label[slot] = text;
        invalidated = invalidated && invalidate;
        return true;
    }
    void SetAutoPlayButton(bool on) override { faces.push_back(on); }
    bool IsExpanded() const override { return true; }
    void DisplaySetBoard(const std::string& text) override { boards.push_back(text); }
    void DisplaySetHint(const std::vector<int32_t>& list) override { hints.push_back(list); }
    bool IsOverAutoPlayButton(Point screen) override { return autoPlayButton.Contains(screen); }

    std::vector<std::pair<int, std::string>> labels;
    std::string label[5];
    bool invalidated = true;
    std::vector<bool> faces;
    std::vector<std::string> boards;
    std::vector<std::vector<int32_t>> hints;
    Rect autoPlayButton{1700, 900, 1800, 940};
};

// The simulated desktop, counting the activations the program asks for. It can also refuse them,
// as window managers that prevent focus stealing do, and swallow all input, as a game that hangs.
class PlayDesktop : public SimDesktop {
public:
    bool SetForegroundWindow(WindowHandle w) override {
        ++activations;
        return !refuseActivation && SimDesktop::SetForegroundWindow(w);
    }
    unsigned SendInput(const std::vector<InputRecord>& records) override {
        return dropInput ? static_cast<unsigned>(records.size()) : SimDesktop::SendInput(records);
    }
    int activations = 0;
    bool refuseActivation = false;
    bool dropInput = false;
};

// Rounds that end within a few minutes of play: a full board that comes down after every shot.
inline practice::GameOptions ShortRounds(uint32_t seed = 3) {
    practice::GameOptions options;
    options.seed = seed;
    options.startRows = 7;
    options.shotsPerDrop = 3;
    return options;
}

inline std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

inline std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, ',');) {
        fields.push_back(field);
    }
    return fields;
}

// Waits in real time for the solver's worker; on virtual time a search then always ends within the
// first sleep after it started, so runs are deterministic.
// A hung search fails the test instead of hanging the run.
inline void WaitForSolver() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Solver().Thinking.load(std::memory_order_acquire)) {
        if (std::chrono::steady_clock::now() > limit) {
            ADD_FAILURE() << "the shot search did not finish within 60 s";
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

// An absolute pointer position as SendInput carries it.
inline int32_t Normalised(int value, int extent) {
    return static_cast<int32_t>((65535.0 / (extent - 1)) * value);
}

inline void ResetPlayState() {
    WaitForSolver();
    GameScreen::ResetProcessState();
    Solver().Reset();
    AutoPlayOn = false;
    SingleShot = false;
    PlaySpeed = 2;
    AlwaysHint = false;
    AlwaysPlayAgain = true;
    PlayTime = 6;
    SetStatsLogPath({});
}

// The play control wired as the main window wires it, on the simulated desktop and virtual time:
// every timer goes to PlayControl::OnTimer, except test timers (ids from 900) that run a test's
// action in the middle of the play.
class PlayTest : public testing::Test {
protected:
    PlayTest() {
        SetCurrentPlatform(&desktop);
        SetCurrentTimerHost(&timers);
        ResetPlayState();
        std::srand(12345);
        desktop.SetSleepHook([](uint32_t) { WaitForSolver(); });
        timers.SetHandler([this](int id) {
            fired.emplace_back(id, control.m_bReady);
            if (id >= 900) {
                timers.KillTimer(id);
                testActions[id]();
            } else {
                control.OnTimer(id);
            }
        });
    }
    ~PlayTest() override {
        timers.SetHandler({});
        CloseGame();
        desktop.SetSleepHook({});
        ResetPlayState();
        SetCurrentTimerHost(nullptr);
        SetCurrentPlatform(nullptr);
    }

    void OpenGame(practice::GameOptions options = {}, Rect rect = PracticeWindow::DefaultRect()) {
        frames.reset();
        game.reset();
        game = std::make_unique<PracticeWindow>(desktop, options, rect);
        frames = std::make_unique<PracticeFrameCache>(desktop, *game);
    }
    void CloseGame() {
        frames.reset();
        game.reset();
    }
    practice::PracticeGame& Game() { return game->Game(); }
    void StartMonitoring() { control.Start(); }
    // Runs a test action at a virtual time from now.
    void At(uint32_t ms, std::function<void()> action) {
        const int id = 900 + static_cast<int>(testActions.size());
        testActions[id] = std::move(action);
        timers.SetTimer(id, ms);
    }
    // Runs in steps until the condition holds or the time is up; true when it held.
    bool RunUntil(const std::function<bool()>& done, uint32_t limitMs, uint32_t stepMs = 100) {
        for (uint32_t t = 0; t < limitMs; t += stepMs) {
            if (done()) {
                return true;
            }
            timers.RunFor(stepMs);
        }
        return done();
    }
    // Screen position of a point in the game window.
    Point ScreenOf(Point window) {
        Rect r;
        desktop.WindowRect(game->Handle(), r);
        return {r.left + window.x, r.top + window.y};
    }
    // A frame position of the practice game in window coordinates.
    Point FrameToWindow(int x, int y) const {
        const Point o = game->GameOrigin();
        return {o.x + x, o.y + y};
    }
    // The user clicks into the game by hand.
    void UserClick(Point window) {
        desktop.SetCursorPos(ScreenOf(window));
        desktop.SendInput(
            {InputRecord::Mouse(InputFlags::kMouseLeftDown), InputRecord::Mouse(InputFlags::kMouseLeftUp)});
    }
    // Locates the game area as the monitoring cycle would (one search region per call).
    bool Locate() {
        for (int i = 0; i < 7; ++i) {
            if (screen.LocateGameArea()) {
                return true;
            }
        }
        return false;
    }
    void StartPlaying() {
        UserClick(FrameToWindow(practice::kSideButtonRegion.x1 + 10, practice::kSideButtonRegion.y1 + 10));
        ASSERT_EQ(Game().GetScreen(), practice::Screen::Play);
    }
    int Clicks() const { return static_cast<int>(desktop.ClickPoints().size()); }

    PlayDesktop desktop;
    VirtualTimerHost timers;
    RecordingView view;
    GameScreen screen;
    Engine engine;
    PlayControl control{view, screen, engine};
    std::unique_ptr<PracticeWindow> game;
    std::unique_ptr<PracticeFrameCache> frames;
    std::vector<std::pair<int, bool>> fired;
    std::map<int, std::function<void()>> testActions;
};
