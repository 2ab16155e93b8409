#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>

#include "CountersCheck.h"
#include "PracticeBrowser.h"
#include "WenzoProcess.h"

// Starts AutoPlay and lets Wenzo play until the game's title shows a whole round over and the next
// one begun, and Wenzo's statistics have counted it; then stops auto-play and checks that Wenzo's
// counters equal the game's own. Along the way the status line never says "Playing..." while the
// game's shot count stands still for long (a game read at the wrong scale is played into nothing).
inline void PlayAWholeRound(PracticeBrowser& desktop, WenzoProcess& wenzo, std::chrono::seconds timeout) {
    using namespace std::chrono_literals;
    constexpr auto kStillLimit = 20s;
    wenzo.Click(WenzoProcess::Button::AutoPlay);
    std::map<int, int> roundScores;
    GameTitle title;
    int lastShots = -1;
    auto lastChange = std::chrono::steady_clock::now();
    bool playingIntoNothing = false;
    const auto observe = [&] {
        const auto t = desktop.ReadTitle();
        if (!t) return false;
        title = *t;
        if (t->screen == "roundover" || t->screen == "bonus") roundScores[t->rounds] = t->score;
        const auto now = std::chrono::steady_clock::now();
        if (t->shots != lastShots || t->screen != "play") {
            lastShots = t->shots;
            lastChange = now;
        }
        const auto texts = wenzo.StatusTexts();
        if (now - lastChange > kStillLimit && !texts.empty() && texts.back() == "Playing...") playingIntoNothing = true;
        return true;
    };
    const bool played = WenzoProcess::WaitUntil(
        [&] {
            return (observe() && title.rounds >= 1 && title.screen == "play" && !wenzo.Stats().empty()) ||
                   playingIntoNothing;
        },
        timeout, 50ms);
    EXPECT_FALSE(playingIntoNothing) << "\"Playing...\" while the shot count stood at " << lastShots;
    ASSERT_TRUE(played) << "after " << timeout.count() << " s the game shows " << title.screen << " after "
                        << title.rounds << " rounds and " << title.shots << " shots; Wenzo counted "
                        << wenzo.Stats().size();

    StopAutoPlayAndCompareCounters(wenzo, observe, title.rounds, roundScores);
}
