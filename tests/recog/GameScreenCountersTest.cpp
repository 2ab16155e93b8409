#include <gtest/gtest.h>

#include <string>

#include "PracticeLayout.h"
#include "PracticeWindow.h"
#include "engine/SolverRun.h"
#include "pixels/Capture.h"
#include "screen/GameScreen.h"

namespace {

using practice::CounterFace;
using practice::Screen;

// The game screen following the practice game in its browser window from the play into the
// round-over screen, and reading its counter as the round end of the monitoring cycle does.
class GameScreenCounters : public testing::Test {
protected:
    GameScreenCounters() {
        SetCurrentPlatform(&desktop);
        GameScreen::ResetProcessState();
        Solver().Reset();
    }
    ~GameScreenCounters() override {
        GameScreen::ResetProcessState();
        Solver().Reset();
        WindowSnapshot.reset();
        SetCurrentPlatform(nullptr);
    }

    static void StartRound(practice::PracticeGame& game) {
        game.Click(practice::kSideButtonRegion.x1, practice::kSideButtonRegion.y1);
    }

    // Shots sweep across the playfield, so that some groups pop and the round scores.
    static void PlayToRoundOver(practice::PracticeGame& game) {
        using namespace practice;
        for (int shot = 0; shot < 1000 && game.GetScreen() == Screen::Play; ++shot) {
            game.Click(kPlayfield.x1 + 10 + (shot * 53) % (kPlayfield.Width() - 20), kPlayfield.y1 + 40);
            game.Advance(1000);
        }
    }

    // Monitoring cycles until the game area is found; the last board snapshot text.
    static std::string Settle(GameScreen& screen) {
        std::string text;
        for (int cycle = 0; cycle < 8 && !screen.IsReady(); ++cycle) text = screen.BuildSnapshot();
        return text;
    }

    SimDesktop desktop;
};

TEST_F(GameScreenCounters, ReadTheRoundOverScreensNumberWithTheOneRecogniser) {
    struct Case {
        const char* name;
        CounterFace counter;
        uint32_t seed;
    };
    const Case cases[] = {{"score", CounterFace::Score, 3}, {"tokens", CounterFace::Tokens, 5}};
    for (const Case& c : cases) {
        GameScreen::ResetProcessState();
        practice::GameOptions options;
        options.counter = c.counter;
        options.seed = c.seed;
        PracticeWindow w(desktop, options);
        StartRound(w.Game());
        GameScreen screen;
        Settle(screen);
        ASSERT_TRUE(screen.IsReady()) << c.name;
        PlayToRoundOver(w.Game());
        ASSERT_EQ(w.Game().GetScreen(), Screen::RoundOver) << c.name;
        const std::string text = screen.BuildSnapshot();
        EXPECT_EQ(text[3], 'X') << c.name << ": the round-over marker is seen";
        const int32_t tokens = screen.ReadRoundTokens();
        const int32_t score = screen.ReadRoundScore();
        if (c.counter == CounterFace::Score) {
            EXPECT_GT(w.Game().Score(), 0) << c.name;
            EXPECT_EQ(score, w.Game().Score()) << c.name;
            EXPECT_EQ(tokens, 0) << c.name;
        } else {
            EXPECT_GT(w.Game().RoundTokens(), 0) << c.name;
            EXPECT_EQ(tokens, w.Game().RoundTokens()) << c.name;
            EXPECT_EQ(score, 0) << c.name;
        }
    }
}

TEST_F(GameScreenCounters, ReadZeroBeforeTheGameIsFound) {
    GameScreen screen;
    EXPECT_EQ(screen.ReadRoundTokens(), 0);
    EXPECT_EQ(screen.ReadRoundScore(), 0);
}

}  // namespace
