#pragma once

#include "PracticeGame.h"

// Drives a game to a screen with clicks alone, as a player would.
inline practice::PracticeGame GameAtScreen(practice::Screen wanted, practice::GameOptions options = {}) {
    using namespace practice;
    PracticeGame game(options);
    if (wanted == Screen::Start) return game;
    game.Click(kSideButtonRegion.x1, kSideButtonRegion.y1);
    if (wanted == Screen::Play) return game;
    for (int shot = 0; shot < 1000 && game.GetScreen() == Screen::Play; ++shot) {
        game.Click(kLauncherX, kPlayfield.y1);
        game.Advance(1000);
    }
    if (wanted == Screen::RoundOver) return game;
    game.Click(kRoundOverRegion.x2, kRoundOverRegion.y2);
    return game;
}
