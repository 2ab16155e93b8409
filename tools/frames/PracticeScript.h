#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PracticeGame.h"

// A game of the practice program told as text, one step a line ('#' starts a comment):
//   seed N | skin marker|fallback | counter score|tokens | shots-per-drop N   (before any step)
//   click X Y    a primary click at frame point (X, Y)
//   key VK       a key press (32: the space bar)
//   wait MS      time passing
//   frame NAME   the picture now, once everything has come to rest
class PracticeScript {
public:
    struct Step {
        enum class Kind { Click, Key, Wait, Frame };
        Kind kind = Kind::Wait;
        int x = 0, y = 0;  // Click
        int value = 0;     // Key: the virtual key; Wait: milliseconds
        std::string name;  // Frame
    };

    // Null, with the line and the reason in error, for a script that does not parse.
    static std::optional<PracticeScript> Parse(std::string_view text, std::string* error = nullptr);

    const practice::GameOptions& Options() const { return m_options; }
    const std::vector<Step>& Steps() const { return m_steps; }
    // The practice program's arguments for these options.
    std::vector<std::string> Arguments() const;

    // Plays the script on a fresh game and hands the game over at each frame step.
    using FrameSink = std::function<void(const std::string& name, const practice::PracticeGame& game)>;
    void Play(const FrameSink& atFrame) const;

private:
    practice::GameOptions m_options;
    std::vector<Step> m_steps;
};
