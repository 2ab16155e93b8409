/*
 * Lists, set by set in table order, the digit glyphs that make up the recogniser's glyph table and
 * builds each one. A form is a digit in one of the practice game's faces, optionally altered by a
 * FormChange; FormGlyph fetches the face's glyph with DigitGlyph and applies the change through
 * the helpers. Each helper returns a new glyph whose ink stays row-major, one 0 or 1 per pixel,
 * width times height long. TableForms holds the sets with their ids and per-set limits.
 */
#pragma once

#include <vector>

#include "PracticeArt.h"

// The glyph forms the table is built from, set by set in table order: the practice game's digit
// faces, and for the entries that stand for a second form of a digit, that face altered in one of a
// few plain ways (the game's faces have one form per digit; the table keeps room for more).
enum class FormChange {
    None,
    SquareCorners,           // the rounded corners filled in
    JoinDiagonals,           // strokes that only touch at a corner joined by one pixel more
    DropMiddleColumn,        // one column narrower
    DropThreeMiddleColumns,  // three columns narrower
    LongerStem,              // the last row repeated and the stem one column bolder
    LongerStemAndFlag,       // the last row repeated and the flag one column longer
};

// One table entry: a digit, the face it is drawn from, and the change applied to it.
struct GlyphForm {
    int digit;
    practice::DigitFace face;
    FormChange change = FormChange::None;
};

// One glyph set: its id, its two limits and its forms in table order.
struct GlyphSetForms {
    int id;
    int maxMismatches;
    int maxRowDifferences;
    std::vector<GlyphForm> forms;
};

// Widens the glyph by times columns, copying column `column` into them. For width 5, column 2 and
// times 1, output columns 0 to 2 come from 0 to 2, column 3 from 2 and column 4 from 3.
inline practice::Glyph RepeatColumn(const practice::Glyph& g, int column, int times = 1) {
    practice::Glyph out{g.width + times, g.height, {}};
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const int from = x <= column ? x : (x <= column + times ? column : x - times);
            out.ink.push_back(g.Ink(from, y) ? 1 : 0);
        }
    return out;
}

// Removes count columns starting at first; for width 7, first 2 and count 3, columns 0, 1, 5 and 6
// are kept.
inline practice::Glyph DropColumns(const practice::Glyph& g, int first, int count) {
    practice::Glyph out{g.width - count, g.height, {}};
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (x < first || x >= first + count) out.ink.push_back(g.Ink(x, y) ? 1 : 0);
    return out;
}

// The last row is copied out first because inserting a vector's own elements into it through its
// iterators is not allowed.
inline practice::Glyph RepeatLastRow(practice::Glyph g) {
    const std::vector<uint8_t> last(g.ink.end() - g.width, g.ink.end());
    g.ink.insert(g.ink.end(), last.begin(), last.end());
    ++g.height;
    return g;
}

// Inks a corner pixel only when both its horizontal and its vertical neighbour are inked; for
// example the top-left is set when (1, 0) and (0, 1) are ink.
inline practice::Glyph SquareCorners(practice::Glyph g) {
    const int w = g.width, h = g.height;
    auto fill = [&](int x, int y, int nx, int ny) {
        if (g.Ink(nx, y) && g.Ink(x, ny)) g.ink[static_cast<std::size_t>(y) * w + x] = 1;
    };
    fill(0, 0, 1, 1);
    fill(w - 1, 0, w - 2, 1);
    fill(0, h - 1, 1, h - 2);
    fill(w - 1, h - 1, w - 2, h - 2);
    return g;
}

// Reads the unaltered g and writes to out, so added pixels cannot lead to further joins. In a 2 by
// 2 block inked only on one diagonal, it inks (x, y + 1) for a falling diagonal and (x + 1, y + 1)
// for a rising one.
inline practice::Glyph JoinDiagonals(const practice::Glyph& g) {
    practice::Glyph out = g;
    auto set = [&](int x, int y) { out.ink[static_cast<std::size_t>(y) * g.width + x] = 1; };
    for (int y = 0; y + 1 < g.height; ++y)
        for (int x = 0; x + 1 < g.width; ++x) {
            if (g.Ink(x, y) && g.Ink(x + 1, y + 1) && !g.Ink(x + 1, y) && !g.Ink(x, y + 1)) set(x, y + 1);
            if (g.Ink(x + 1, y) && g.Ink(x, y + 1) && !g.Ink(x, y) && !g.Ink(x + 1, y + 1)) set(x + 1, y + 1);
        }
    return out;
}

inline practice::Glyph FormGlyph(const GlyphForm& form) {
    const practice::Glyph g = practice::DigitGlyph(form.face, form.digit);
    switch (form.change) {
        case FormChange::None:
            return g;
        case FormChange::SquareCorners:
            return SquareCorners(g);
        case FormChange::JoinDiagonals:
            return JoinDiagonals(g);
        case FormChange::DropMiddleColumn:
            // For width 9 this drops column 4.
            return DropColumns(g, g.width / 2, 1);
        case FormChange::DropThreeMiddleColumns:
            // For width 9 this drops columns 3 to 5.
            return DropColumns(g, g.width / 2 - 1, 3);
        case FormChange::LongerStem:
            // RepeatLastRow keeps the width, so g.width / 2 still names the middle column.
            return RepeatColumn(RepeatLastRow(g), g.width / 2);
        case FormChange::LongerStemAndFlag:
            // Column 0 is doubled in place of the middle one.
            return RepeatColumn(RepeatLastRow(g), 0);
    }
    // Reached only for a value outside the enumeration.
    return g;
}

// Built once on the first call and returned by reference.
inline const std::vector<GlyphSetForms>& TableForms() {
    using F = practice::DigitFace;
    using C = FormChange;
    // Set 2001 uses the token face with a second form of 6, set 2002 the large and small score
    // faces, and set 2003 the caption face.
    static const std::vector<GlyphSetForms> sets = {
        {2001,
         8,
         4,
         {{2, F::Tokens},
          {0, F::Tokens},
          {6, F::Tokens},
          {8, F::Tokens},
          {6, F::Tokens, C::JoinDiagonals},
          {4, F::Tokens},
          {5, F::Tokens},
          {1, F::Tokens},
          {9, F::Tokens},
          {3, F::Tokens},
          {7, F::Tokens}}},
        {2002,
         2,
         0,
         {{1, F::ScoreLarge},
          {0, F::ScoreLarge},
          {0, F::ScoreLarge, C::SquareCorners},
          {6, F::ScoreLarge},
          {5, F::ScoreLarge},
          {5, F::ScoreLarge, C::SquareCorners},
          {9, F::ScoreLarge},
          {9, F::ScoreLarge, C::SquareCorners},
          {9, F::ScoreLarge, C::DropMiddleColumn},
          {3, F::ScoreLarge},
          {3, F::ScoreLarge, C::SquareCorners},
          {7, F::ScoreLarge},
          {7, F::ScoreLarge, C::SquareCorners},
          {2, F::ScoreLarge},
          {2, F::ScoreLarge, C::DropMiddleColumn},
          {6, F::ScoreLarge, C::SquareCorners},
          {4, F::ScoreLarge},
          {4, F::ScoreLarge, C::DropThreeMiddleColumns},
          {8, F::ScoreLarge},
          {0, F::ScoreSmall},
          {1, F::ScoreSmall},
          {2, F::ScoreSmall},
          {3, F::ScoreSmall},
          {4, F::ScoreSmall},
          {5, F::ScoreSmall},
          {6, F::ScoreSmall},
          {7, F::ScoreSmall},
          {8, F::ScoreSmall},
          {9, F::ScoreSmall}}},
        {2003,
         2,
         0,
         {{7, F::Caption},
          {1, F::Caption},
          {0, F::Caption},
          {5, F::Caption},
          {3, F::Caption},
          {8, F::Caption},
          {6, F::Caption},
          {2, F::Caption},
          {4, F::Caption},
          {9, F::Caption},
          {5, F::Caption, C::SquareCorners},
          {1, F::Caption, C::LongerStem},
          {1, F::Caption, C::LongerStemAndFlag}}},
    };
    return sets;
}
