#pragma once

#include <cstdint>
#include <random>

#include "platform/Bitmap.h"

// Pictures shared by the pixel benchmarks, so that every comparison reads the same pixels.
namespace bench {

// Noise in which a template of other noise never matches: most candidates fail at once.
inline Bitmap Noise(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    Bitmap b(width, height, 32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            b.SetPixel(x, y, random() & 0xFFFFFF);
        }
    }
    return b;
}

// Flat areas, as a game screen mostly is.
inline Bitmap Flat(int width, int height) {
    Bitmap b(width, height, 32);
    b.Fill(0x203040);
    return b;
}

// A flat template that differs from the flat picture only at its last pixel: a plain scan compares
// every pixel of every candidate before it fails.
inline Bitmap FlatFailingLast(int width, int height) {
    Bitmap b = Flat(width, height);
    b.SetPixel(width - 1, height - 1, 0xFFFFFF);
    return b;
}

// Flat with a lone white dot every `period` pixels in both directions: every window of period x
// period holds exactly one dot, mostly away from any pixel a search probes first, so nearly every
// candidate of a flat template must be compared in full before it fails. The hard case for
// FindTemplate.
inline Bitmap DotLattice(int width, int height, int period) {
    Bitmap b = Flat(width, height);
    for (int y = period / 2; y < height; y += period) {
        for (int x = period / 2; x < width; x += period) {
            b.SetPixel(x, y, 0xFFFFFF);
        }
    }
    return b;
}

// A quarter of a 1920 x 1080 screen and the 27 x 27 in-play marker's size.
constexpr int kQuarterWidth = 960;
constexpr int kQuarterHeight = 540;
constexpr int kTemplateSize = 27;

}  // namespace bench
