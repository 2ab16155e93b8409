#include "Chime.h"

#include <algorithm>

namespace {

constexpr int Ms(int milliseconds) {
    return Chime::kSampleRate * milliseconds / 1000;
}

// One partial of a note: its frequency in millihertz, its peak in Q15 and how fast it fades.
struct Partial {
    std::int64_t milliHertz;
    std::int64_t peak;
    int halfLifeMs;
};

struct Note {
    int startMs;
    Partial partials[2];
};

// C6, E6, G6, each with a quieter octave that fades sooner: a glockenspiel rather than a beep.
constexpr Note kNotes[] = {
    {0, {{1046502, 9700, 70}, {2093004, 2600, 30}}},
    {65, {{1318510, 9200, 75}, {2637020, 2300, 30}}},
    {130, {{1567982, 10200, 90}, {3135964, 2400, 35}}},
};

constexpr int kLengthMs = 420;
constexpr int kAttackMs = 3;
constexpr int kFadeOutMs = 60;

// Q30 factor that halves a level in halfLife samples: 1 - ln2 / halfLife, close enough for a fade.
std::int64_t DecayPerSample(int halfLifeSamples) {
    constexpr std::int64_t kLn2Q30 = 744261118;
    return (std::int64_t{1} << 30) - kLn2Q30 / halfLifeSamples;
}

}  // namespace

std::int32_t Chime::Sine(std::uint32_t phase) {
    // Taylor terms of sin(πx/2) to x⁷ on a quarter wave (Q30); the error stays below 2e-4.
    constexpr std::int64_t kC1 = 1686629713, kC3 = -693598668, kC5 = 85569306, kC7 = -5026995;
    const std::uint32_t quadrant = phase >> 30;
    std::int64_t x = (phase >> 15) & 0x7fff;  // Q15 position within the quarter
    if (quadrant == 1 || quadrant == 3) x = 32768 - x;
    const std::int64_t x2 = (x * x) >> 15;
    std::int64_t r = kC7;
    r = kC5 + ((r * x2) >> 15);
    r = kC3 + ((r * x2) >> 15);
    r = kC1 + ((r * x2) >> 15);
    std::int64_t y = (r * x) >> 30;  // Q15
    y = std::min<std::int64_t>(y, 32767);
    return static_cast<std::int32_t>(quadrant >= 2 ? -y : y);
}

std::vector<std::int16_t> Chime::Render() {
    const int length = Ms(kLengthMs);
    std::vector<std::int64_t> mix(static_cast<std::size_t>(length), 0);
    for (const Note& note : kNotes) {
        for (const Partial& partial : note.partials) {
            const std::uint64_t step = (static_cast<std::uint64_t>(partial.milliHertz) << 32) / (kSampleRate * 1000ULL);
            const std::int64_t decay = DecayPerSample(Ms(partial.halfLifeMs));
            const int attack = Ms(kAttackMs);
            std::uint32_t phase = 0;
            std::int64_t level = partial.peak << 15;  // Q30 after the attack
            for (int n = Ms(note.startMs), i = 0; n < length; ++n, ++i) {
                std::int64_t gain = level;
                if (i < attack) {
                    gain = level * i / attack;
                } else {
                    level = (level * decay) >> 30;
                }
                mix[static_cast<std::size_t>(n)] += (Sine(phase) * gain) >> 30;
                phase += static_cast<std::uint32_t>(step);
            }
        }
    }
    std::vector<std::int16_t> out(mix.size());
    const int fade = Ms(kFadeOutMs);
    for (int n = 0; n < length; ++n) {
        std::int64_t v = mix[static_cast<std::size_t>(n)];
        const int left = length - 1 - n;
        if (left < fade) v = v * left / fade;
        out[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(std::clamp<std::int64_t>(v, -32767, 32767));
    }
    return out;
}
