/*
 * Plays the practice game in its window to the round-over screen, captures the window and reads
 * the round's score and tokens with ReadRoundScore and ReadRoundTokens, both given the anchor in
 * window coordinates. GameOptions.counter picks which counter face the screen prints, and the
 * reader for the other one must give 0. The fixture installs the desktop as platform and clears
 * the snapshot afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "PracticeLayout.h"
#include "PracticeWindow.h"
#include "recog/CounterReaders.h"
#include "recog/TextRecog.h"
#include "pixels/Capture.h"

namespace {

using practice::CounterFace;
using practice::Screen;

// The practice game in its browser window on the simulated desktop, played to its round-over
// screen; the readers see the window's capture, as the monitoring cycle leaves it.
class CounterReaders : public testing::Test {
protected:
    CounterReaders() { SetCurrentPlatform(&desktop); }
    ~CounterReaders() override {
        SetCurrentPlatform(nullptr);
        WindowSnapshot.reset();
    }

    // Shots sweep across the playfield, so that some groups pop and the round scores.
    static void PlayToRoundOver(practice::PracticeGame& game) {
        using namespace practice;
        // Leaves the start screen, then fires at most 1000 shots while play lasts.
        game.Click(kSideButtonRegion.x1, kSideButtonRegion.y1);
        for (int shot = 0; shot < 1000 && game.GetScreen() == Screen::Play; ++shot) {
            // x steps 53 pixels per shot, wrapping within a 10-pixel margin on each side of the
            // playfield.
            game.Click(kPlayfield.x1 + 10 + (shot * 53) % (kPlayfield.Width() - 20), kPlayfield.y1 + 40);
            game.Advance(1000);
        }
    }

    void Snapshot(const PracticeWindow& w) {
        ::Rect r;
        ASSERT_TRUE(desktop.WindowRect(w.Handle(), r));
        WindowSnapshot = CaptureRect(desktop.DesktopWindow(), r.left, r.top, r.right - 1, r.bottom - 1);
    }

    SimDesktop desktop;
    TextRecog recog;
};

// Two cases per counter, one with the window moved and resized, so the readers must follow the
// anchor rather than fixed screen positions.
TEST_F(CounterReaders, ReadTheNumberTheRoundOverScreenPrintsInItsOwnFace) {
    struct Case {
        const char* name;
        CounterFace counter;
        uint32_t seed;
        ::Rect window;
    };
    const Case cases[] = {
        {"score, seed 3", CounterFace::Score, 3, PracticeWindow::DefaultRect()},
        {"score, seed 7, window moved", CounterFace::Score, 7, {40, 30, 1300, 1060}},
        {"tokens, seed 1", CounterFace::Tokens, 1, PracticeWindow::DefaultRect()},
        {"tokens, seed 5, window moved", CounterFace::Tokens, 5, {100, 20, 1400, 1070}},
    };
    for (const Case& c : cases) {
        practice::GameOptions options;
        options.counter = c.counter;
        options.seed = c.seed;
        // The window is created at the case's rectangle.
        PracticeWindow w(desktop, options, c.window);
        PlayToRoundOver(w.Game());
        ASSERT_EQ(w.Game().GetScreen(), Screen::RoundOver) << c.name;
        Snapshot(w);
        const ::Point anchor = w.AnchorInWindow();
        const int32_t tokens = ReadRoundTokens(recog, w.Handle(), anchor.x, anchor.y);
        const int32_t score = ReadRoundScore(recog, w.Handle(), anchor.x, anchor.y);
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

// With no snapshot and an arbitrary handle and anchor, both readers give 0.
TEST_F(CounterReaders, AnEmptyDesktopReadsAsZero) {
    WindowSnapshot.reset();
    EXPECT_EQ(ReadRoundTokens(recog, 77, 400, 470), 0);
    EXPECT_EQ(ReadRoundScore(recog, 77, 400, 470), 0);
}

}  // namespace
