#pragma once

#include <cstdint>
#include <vector>

namespace practice {

// A small picture: 0x00RRGGBB pixels, top-down rows.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The marker and bar pictures, pixel for pixel as the companion's templates hold them.
Picture MarkerPicture(int id);  // 998, 997 or 996
Picture BarPicture(int id);     // 183 or 184

// Digit faces, each matching a glyph set of the companion's recogniser:
// Tokens (set 2001, 14-15 rows), ScoreLarge (set 2002, 16-17 rows), ScoreSmall (set 2002, 11 rows),
// Caption (set 2003, 12-13 rows).
enum class DigitFace { Tokens, ScoreLarge, ScoreSmall, Caption };

// Ink mask of one digit (1 = ink), without the blank columns the recogniser counts on each side.
struct Glyph {
    int width = 0, height = 0;
    std::vector<uint8_t> ink;
    bool Ink(int x, int y) const { return ink[static_cast<std::size_t>(y) * width + x] != 0; }
};
Glyph DigitGlyph(DigitFace face, int digit);
// Tallest digit of a face, for bottom alignment.
int FaceHeight(DigitFace face);

// 5 x 7 capitals, digits and a little punctuation for the game's labels; 7 row masks (bit 4 = left).
const uint8_t* LetterRows(char c);

}  // namespace practice
