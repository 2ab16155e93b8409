#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The digit faces the game prints, as glyph signatures. Three sets one after another; a set is its
// id, its largest number of run mismatches, its largest number of row differences, its entries, and
// the end marker. An entry is a glyph signature (runs per row, 0 after each row) whose final -1 is
// replaced by the character code: -9999 for "0", -1 ... -9 for "1" ... "9", any other -n for the
// character with code n & 0xFF. Set 2001 is the token counter's face, 2002 the score counter's
// (large and small), 2003 the captions'.
inline constexpr int32_t kGlyphSetEnd = 2000;
inline constexpr int32_t kGlyphCodeZero = -9999;

extern const int32_t GlyphTable[];
extern const std::size_t GlyphTableLength;

inline std::span<const int32_t> GlyphTableView() {
    return {GlyphTable, GlyphTableLength};
}

// The character an entry's code stands for.
char DecodeGlyphCharacter(int32_t code);
