#pragma once

#include <cstdint>

#include "layout/GameLayout.h"
#include "platform/Platform.h"

class TextRecog;

// The round's two numbers on the round-over screen. Both are printed in the same rectangle, the
// layout's counters around the game-area anchor (ax, ay) in the game window's coordinates, in ink (18, 72, 106) on white; the game prints one or the other, each in the face
// of its own glyph set, so the reader of the other one gets unknown glyphs and 0.
inline constexpr int kCounterLeft = GameLayout::kCounters.dx1;
inline constexpr int kCounterTop = GameLayout::kCounters.dy1;
inline constexpr int kCounterRight = GameLayout::kCounters.dx2;
inline constexpr int kCounterBottom = GameLayout::kCounters.dy2;
inline constexpr int kCounterTolerance = 25;
inline constexpr int kTokenGlyphSet = 2001;
inline constexpr int kScoreGlyphSet = 2002;

// Reads the counter rectangle with a glyph set: the recogniser is set up for this read (it is shared
// by both readers), dumping stays off. An unreadable counter reads as 0.
int32_t ReadCounter(TextRecog& recog, WindowHandle window, int ax, int ay, int glyphSet);

// The tokens earned in the round (glyph set 2001).
int32_t ReadRoundTokens(TextRecog& recog, WindowHandle window, int ax, int ay);
// The round's score (glyph set 2002).
int32_t ReadRoundScore(TextRecog& recog, WindowHandle window, int ax, int ay);
