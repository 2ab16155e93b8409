#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/SolverRun.h"
#include "platform/sim/SimDesktop.h"
#include "screen/GameScreen.h"
#include "screen/Rgb.h"

// A simulated desktop as the current platform and fresh process-wide game-screen state around
// each test.
class GameScreenTest : public testing::Test {
protected:
    GameScreenTest() {
        SetCurrentPlatform(&desktop);
        GameScreen::ResetProcessState();
        Solver().Reset();
    }
    ~GameScreenTest() override {
        GameScreen::ResetProcessState();
        Solver().Reset();
        SetCurrentPlatform(nullptr);
    }

    WindowHandle AddWindow(const std::string& title, const std::string& className, Rect rect) {
        SimWindowSpec spec;
        spec.title = title;
        spec.className = className;
        spec.rect = rect;
        return desktop.CreateWindow(spec);
    }

    SimDesktop desktop;
};
