#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "WenzoUnderTest.h"

// Stops auto-play and checks that Wenzo's counters equal the game's own: its rounds, the score of
// each round it counted and its best score. observe reads the game's title afresh (false when there
// is none), updating gameRounds and the scores the round-over screens showed, by round.
inline void StopAutoPlayAndCompareCounters(WenzoUnderTest& wenzo, const std::function<bool()>& observe,
                                           const int& gameRounds, const std::map<int, int>& roundScores) {
    using namespace std::chrono_literals;
    const auto stopped = [&] { return wenzo.CurrentAutoPlayFace() == WenzoUnderTest::AutoPlayFace::AutoPlay; };
    wenzo.Click(WenzoUnderTest::Button::AutoPlay);
    if (!WenzoUnderTest::WaitUntil(stopped, 5s) && wenzo.CurrentAutoPlayFace() == WenzoUnderTest::AutoPlayFace::Stop) {
        // A shot of Wenzo's own can carry the pointer off the button between the test's move and its
        // press, as it would a hurried user's click; the user clicks again.
        std::cerr << "the click on Stop did not arrive; clicking again\n";
        wenzo.Click(WenzoUnderTest::Button::AutoPlay);
    }
    EXPECT_TRUE(WenzoUnderTest::WaitUntil(stopped, 10s)) << "auto-play did not stop";
    // A shot already flying may still end a round; Wenzo's monitoring counts it within a tick or two.
    std::vector<StatsLine> stats;
    WenzoUnderTest::WaitUntil(
        [&] {
            stats = wenzo.Stats();
            return observe() && !stats.empty() && stats.back().rounds == gameRounds;
        },
        5s, 50ms);
    ASSERT_FALSE(stats.empty());
    EXPECT_EQ(stats.back().rounds, gameRounds);
    int best = 0;
    for (const auto& [round, score] : roundScores) best = std::max(best, score);
    EXPECT_EQ(stats.back().highScore, best);
    for (const StatsLine& line : stats) {
        SCOPED_TRACE("round " + std::to_string(line.rounds));
        const auto seen = roundScores.find(line.rounds);
        ASSERT_TRUE(seen != roundScores.end());
        EXPECT_EQ(line.score, seen->second);
    }
}
