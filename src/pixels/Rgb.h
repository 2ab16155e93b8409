#pragma once

#include <cstdint>

// Colour arguments of the pixel layer are COLORREF values, 0x00BBGGRR (red in the lowest byte);
// Bitmap pixels are 0x00RRGGBB. These helpers convert between the two.

constexpr uint32_t MakeColourRef(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<uint32_t>(red) | (static_cast<uint32_t>(green) << 8) | (static_cast<uint32_t>(blue) << 16);
}
constexpr uint8_t ColourRefRed(uint32_t colour) {
    return static_cast<uint8_t>(colour & 0xFF);
}
constexpr uint8_t ColourRefGreen(uint32_t colour) {
    return static_cast<uint8_t>((colour >> 8) & 0xFF);
}
constexpr uint8_t ColourRefBlue(uint32_t colour) {
    return static_cast<uint8_t>((colour >> 16) & 0xFF);
}

constexpr uint32_t ColourRefToRgb(uint32_t colour) {
    return (static_cast<uint32_t>(ColourRefRed(colour)) << 16) | (static_cast<uint32_t>(ColourRefGreen(colour)) << 8) |
           ColourRefBlue(colour);
}
constexpr uint32_t RgbToColourRef(uint32_t rgb) {
    return MakeColourRef(static_cast<uint8_t>((rgb >> 16) & 0xFF), static_cast<uint8_t>((rgb >> 8) & 0xFF),
                         static_cast<uint8_t>(rgb & 0xFF));
}

// Whether two channel values differ by at most the tolerance (inclusive).
constexpr bool ChannelMatches(int a, int b, int tolerance) {
    return a - b <= tolerance && b - a <= tolerance;
}

// Per-channel tolerance of template matching and edge search: 2 at rest. Callers raise it around
// their own searches and set it back to 2 afterwards. User-interface thread only.
extern int ColourTolerance;
