#pragma once

#include <cstdint>
#include <vector>

// The start-up chime: a rising major arpeggio of soft bell-like notes, synthesised in integer
// arithmetic only, so every build on every machine makes the same samples.
class Chime {
public:
    static constexpr int kSampleRate = 11025;

    // 16-bit mono samples.
    static std::vector<std::int16_t> Render();

    // sin(2π · phase / 2^32) in Q15, from a polynomial in integers.
    static std::int32_t Sine(std::uint32_t phase);
};
