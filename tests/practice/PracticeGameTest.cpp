/*
 * Drives a PracticeGame directly, with no window, through its screens, shots, key presses and
 * virtual clock, and checks the rules its board must keep. GameAtScreen builds a game already
 * standing on a given screen, optionally from GameOptions carrying a seed, a kind count, starting
 * rows or shots per ceiling drop. Each test then calls Click, KeyDown and Advance and reads back
 * Kind, Score, Shots and the flight. Floating is a flood fill from the top row that finds pieces
 * no chain of neighbours links to the ceiling, and the randomised tests run it over several seeds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GameScript.h"
#include "PracticeGame.h"

using namespace practice;

namespace {

// One button to test: the screen it is clicked on, its clickable rectangle, and the screen a click
// inside it must lead to.
struct ButtonCase {
    const char* name;
    Screen screen;
    Rect region;
    Screen after;
};

// Walks breadth-first from every occupied top-row cell across the six neighbours of the staggered
// grid, then returns true if any occupied cell was never reached; Kind 0 counts as empty.
bool Floating(const PracticeGame& g) {
    // Every piece must hang from the ceiling through neighbours.
    bool held[kRows][kColumns] = {};
    // Read by index k rather than popped, so cells pushed during the walk are visited by the same
    // loop.
    std::vector<std::pair<int, int>> queue;
    for (int j = 0; j < kColumns; ++j)
        if (g.Kind(0, j) != 0) {
            held[0][j] = true;
            queue.push_back({0, j});
        }
    for (std::size_t k = 0; k < queue.size(); ++k) {
        const auto [i, j] = queue[k];
        // True for the row that sits half a cell to the right: odd rows when even rows are not
        // shifted, even rows when they are. For example i = 1 with EvenRowsShifted false gives
        // true.
        const bool shifted = ((i % 2) == 1) != g.EvenRowsShifted();
        // Column of the left diagonal neighbour in the rows above and below; the right one is lo +
        // 1. For example j = 4 in an unshifted row touches columns 3 and 4 in both rows.
        const int lo = shifted ? j : j - 1;
        const std::pair<int, int> around[] = {{i, j - 1},      {i, j + 1},  {i - 1, lo},
                                              {i - 1, lo + 1}, {i + 1, lo}, {i + 1, lo + 1}};
        // Bounds are tested before held and Kind are read, so cells on the grid's edge never index
        // outside it.
        for (const auto& [a, b] : around)
            if (a >= 0 && a < kRows && b >= 0 && b < kColumns && !held[a][b] && g.Kind(a, b) != 0) {
                held[a][b] = true;
                queue.push_back({a, b});
            }
    }
    for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < kColumns; ++j)
            if (g.Kind(i, j) != 0 && !held[i][j]) return true;
    return false;
}

}  // namespace

// Each corner is tried on a fresh game: a click one pixel beyond it horizontally must leave the
// screen unchanged, then a click on the corner itself must switch screens, which shows both edges
// of the region are inclusive.
TEST(PracticeButtons, AnswerAClickAnywhereInTheirRegion) {
    const ButtonCase cases[] = {
        {"side button", Screen::Start, kSideButtonRegion, Screen::Play},
        {"play again", Screen::RoundOver, kRoundOverRegion, Screen::Bonus},
        {"arrow", Screen::Bonus, kArrowButtonRegion, Screen::Play},
    };
    for (const ButtonCase& c : cases) {
        const int corners[4][2] = {{c.region.x1, c.region.y1},
                                   {c.region.x2, c.region.y1},
                                   {c.region.x1, c.region.y2},
                                   {c.region.x2, c.region.y2}};
        for (const auto& corner : corners) {
            PracticeGame game = GameAtScreen(c.screen);
            ASSERT_EQ(game.GetScreen(), c.screen) << c.name;
            // Steps outward: x1 - 1 on the left corners, x2 + 1 on the right ones.
            game.Click(corner[0] - (corner[0] == c.region.x1 ? 1 : -1), corner[1]);
            EXPECT_EQ(game.GetScreen(), c.screen) << c.name << ": a click just outside does nothing";
            game.Click(corner[0], corner[1]);
            EXPECT_EQ(game.GetScreen(), c.after) << c.name;
        }
    }
}

// Advance(1000) gives any shot the click might have launched time to land before Shots is
// compared.
TEST(PracticeButtons, ParkPointIsInertOnEveryScreen) {
    for (Screen s : {Screen::Start, Screen::Play, Screen::RoundOver, Screen::Bonus}) {
        PracticeGame game = GameAtScreen(s);
        const int shots = game.Shots();
        game.Click(kParkX, kParkY);
        game.Advance(1000);
        EXPECT_EQ(game.GetScreen(), s);
        EXPECT_EQ(game.Shots(), shots);
    }
}

// A round-over screen built by GameAtScreen counts one round with at least one token, all of them
// in the session total; play again and then the arrow restart play with a zero score, and Rounds
// stays at 1.
TEST(PracticeSession, ARoundPlaysToItsEndByClicksAlone) {
    PracticeGame game = GameAtScreen(Screen::RoundOver);
    EXPECT_EQ(game.Rounds(), 1);
    EXPECT_GT(game.Shots(), 0);
    EXPECT_GE(game.RoundTokens(), 1);
    EXPECT_EQ(game.Tokens(), game.RoundTokens());
    game.Click(kPlayAgainButton.x1 + 10, kPlayAgainButton.y1 + 10);
    ASSERT_EQ(game.GetScreen(), Screen::Bonus);
    game.Click(kArrowButtonRegion.x1 + 3, kArrowButtonRegion.y1 + 3);
    EXPECT_EQ(game.GetScreen(), Screen::Play);
    EXPECT_EQ(game.Score(), 0);
    EXPECT_EQ(game.Rounds(), 1);
}

// Replays a fixed script of clicks, space presses on every seventh step and clock steps, recording
// score, launcher kind and the whole grid after each step; seed 7 twice must agree and seed 8 must
// differ.
TEST(PracticeSession, SameSeedAndInputsGiveTheSameGame) {
    auto play = [](uint32_t seed) {
        GameOptions o;
        o.seed = seed;
        PracticeGame g = GameAtScreen(Screen::Play, o);
        std::vector<int> trace;
        for (int k = 0; k < 40 && g.GetScreen() == Screen::Play; ++k) {
            if (k % 7 == 3) g.KeyDown(PracticeGame::kSpaceKey);
            // x walks across the playfield 37 pixels per step, wrapping at its width; y stays
            // within 200 pixels of its top.
            g.Click(kPlayfield.x1 + (k * 37) % kPlayfield.Width(), kPlayfield.y1 + (k * 53) % 200);
            // Two steps so that the clock is advanced both during a flight and after it lands.
            g.Advance(150);
            g.Advance(900);
            trace.push_back(g.Score());
            trace.push_back(g.LauncherKind());
            for (int i = 0; i < kRows; ++i)
                for (int j = 0; j < kColumns; ++j) trace.push_back(g.Kind(i, j));
        }
        return trace;
    };
    EXPECT_EQ(play(7), play(7));
    EXPECT_NE(play(7), play(8));
}

// A click launches at once and counts one shot; clicks during the flight are ignored. After 80 ms
// the piece is still flying and above kLauncherY, and 680 ms in total is enough for it to land.
TEST(PracticeSession, AShotFliesForAFewHundredMilliseconds) {
    PracticeGame game = GameAtScreen(Screen::Play);
    game.Click(kLauncherX, kPlayfield.y1 + 10);
    ASSERT_TRUE(game.CurrentFlight().active);
    EXPECT_EQ(game.Shots(), 1);
    game.Click(kLauncherX + 30, kPlayfield.y1 + 10);
    EXPECT_EQ(game.Shots(), 1) << "a click during the flight is ignored";
    game.Advance(80);
    EXPECT_TRUE(game.CurrentFlight().active);
    EXPECT_LT(game.CurrentFlight().y, static_cast<float>(kLauncherY));
    game.Advance(600);
    EXPECT_FALSE(game.CurrentFlight().active);
}

TEST(PracticeSession, SpaceSwapsTheLauncherWithTheNextPiece) {
    PracticeGame game = GameAtScreen(Screen::Play);
    const int launcher = game.LauncherKind(), next = game.NextKind();
    game.KeyDown(PracticeGame::kSpaceKey);
    EXPECT_EQ(game.LauncherKind(), next);
    EXPECT_EQ(game.NextKind(), launcher);
    game.KeyDown('A');
    EXPECT_EQ(game.LauncherKind(), next);
}

// With a drop every three shots and two starting rows, three landed shots lower the ceiling: the
// row pattern flips and row 0 is filled across every column.
TEST(PracticeRules, CeilingComesDownAndFlipsTheRowPattern) {
    GameOptions o;
    o.shotsPerDrop = 3;
    o.startRows = 2;
    PracticeGame game = GameAtScreen(Screen::Play, o);
    const bool shifted = game.EvenRowsShifted();
    for (int k = 0; k < 3; ++k) {
        // Shots 90 pixels apart, so they land in different columns.
        game.Click(kPlayfield.x1 + 20 + 90 * k, kPlayfield.y1 + 200);
        game.Advance(1000);
    }
    ASSERT_EQ(game.GetScreen(), Screen::Play);
    EXPECT_NE(game.EvenRowsShifted(), shifted);
    for (int j = 0; j < kColumns; ++j) EXPECT_NE(game.Kind(0, j), 0) << "a fresh row at the top";
}

// Six seeds with four kinds, 120 shots each: after every landed shot nothing floats, the score
// never falls and stays a multiple of 5, and no comet is left on the grid; each seed must score at
// least once and bring up a comet.
TEST(PracticeRules, RandomPlayKeepsTheBoardSound) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        GameOptions o;
        o.seed = seed;
        o.kinds = 4;
        PracticeGame game = GameAtScreen(Screen::Play, o);
        int lastScore = 0, pops = 0, comets = 0;
        for (int k = 0; k < 120; ++k) {
            // A finished round is restarted through the top-left corners of the play-again and
            // arrow regions; the score starts again from 0, so lastScore does too.
            if (game.GetScreen() != Screen::Play) {
                game.Click(kRoundOverRegion.x1, kRoundOverRegion.y1);
                game.Click(kArrowButtonRegion.x1, kArrowButtonRegion.y1);
                lastScore = 0;
            }
            comets += game.LauncherKind() == PracticeGame::kCometKind;
            game.Click(kPlayfield.x1 + static_cast<int>((seed * 97 + k * 61) % kPlayfield.Width()),
                       kPlayfield.y1 + static_cast<int>((k * 31) % 300));
            game.Advance(1000);
            // The shot that ended the round is not checked; the next pass restarts play.
            if (game.GetScreen() != Screen::Play) continue;
            EXPECT_FALSE(Floating(game)) << "seed " << seed << " shot " << k;
            EXPECT_GE(game.Score(), lastScore);
            EXPECT_EQ(game.Score() % 5, 0);
            pops += game.Score() > lastScore;
            lastScore = game.Score();
            for (int i = 0; i < kRows; ++i)
                for (int j = 0; j < kColumns; ++j)
                    EXPECT_NE(game.Kind(i, j), PracticeGame::kCometKind) << "the comet never sticks";
        }
        EXPECT_GT(pops, 0) << "seed " << seed;
        EXPECT_GT(comets, 0) << "seed " << seed;
    }
}

// Tries seeds until a comet reaches the launcher within 40 shots, swapping it in with space when
// it is next; it is fired straight up the launcher column and must remove pieces and add at least
// 15 points. Only if no seed yields a comet does the test fail.
TEST(PracticeRules, TheCometBurnsTheColumnItIsShotUp) {
    GameOptions o;
    o.startRows = 6;
    for (uint32_t seed = 1; seed < 60; ++seed) {
        o.seed = seed;
        PracticeGame game = GameAtScreen(Screen::Play, o);
        for (int k = 0; k < 40 && game.GetScreen() == Screen::Play; ++k) {
            if (game.NextKind() == PracticeGame::kCometKind) game.KeyDown(PracticeGame::kSpaceKey);
            if (game.LauncherKind() == PracticeGame::kCometKind) {
                const int before = game.PieceCount();
                const int score = game.Score();
                // Same x as the launcher and 300 pixels higher, so the flight goes straight up.
                game.Click(kLauncherX, kLauncherY - 300);
                game.Advance(1000);
                EXPECT_LT(game.PieceCount(), before);
                EXPECT_GE(game.Score(), score + 15);
                return;
            }
            game.Click(kPlayfield.x1 + 5 + (k * 71) % 300, kPlayfield.y1 + 100);
            game.Advance(1000);
        }
    }
    FAIL() << "no comet came up";
}
