#pragma once

#include <optional>
#include <string>
#include <string_view>

// The practice page's state as its title shows it:
//   "Vexlo · score S · rounds R · last L · shots N · tokens T · screen start|play|roundover|bonus"
// (the browser may append its own name after it; "last", the score the last finished round ended
// with, only the web page shows).
struct GameTitle {
    int score = 0;
    int rounds = 0;
    int lastRoundScore = 0;
    int shots = 0;
    int tokens = 0;
    std::string screen;

    static std::optional<GameTitle> Parse(std::string_view title);
};
