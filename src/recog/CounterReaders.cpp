/*
 * Initialises the shared recogniser with a glyph set, reads the counter rectangle offset from the
 * anchor in fixed ink and paper colours, and converts the text to a number. The two wrappers
 * differ only in the glyph set they pass.
 */
#include "recog/CounterReaders.h"

#include "recog/TextRecog.h"
#include "pixels/Rgb.h"

int32_t ReadCounter(TextRecog& recog, WindowHandle window, int ax, int ay, int glyphSet) {
    recog.Init(window, glyphSet);
    const std::string text =
        recog.ReadText(ax + kCounterLeft, ay + kCounterTop, ax + kCounterRight, ay + kCounterBottom,
                       MakeColourRef(18, 72, 106), MakeColourRef(255, 255, 255), false, kCounterTolerance, 1, true);
    return TextRecog::ToNumber(text);
}

int32_t ReadRoundTokens(TextRecog& recog, WindowHandle window, int ax, int ay) {
    return ReadCounter(recog, window, ax, ay, kTokenGlyphSet);
}

int32_t ReadRoundScore(TextRecog& recog, WindowHandle window, int ax, int ay) {
    return ReadCounter(recog, window, ax, ay, kScoreGlyphSet);
}
