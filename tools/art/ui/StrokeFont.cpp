/*
 * Turns text into an Inside test made of line segments, using a fixed table of capital-letter
 * glyphs drawn as polylines on a six-unit grid. TextWidth and Shape advance the pen the same way,
 * by each glyph's width plus a gap, so a width measured first can be used to place the shape.
 */
#include "StrokeFont.h"

#include <vector>

namespace {

// One letter: its advance width in grid units and its strokes, each a polyline of (x, y) grid
// points joined by straight segments.
struct Glyph {
    char c;
    double width;
    std::vector<std::vector<std::pair<double, double>>> strokes;
};

// Letters on a grid 6 units tall; corners are chamfered by one unit for a rounded look.
const std::vector<Glyph>& Glyphs() {
    // Built once on first use. Grid y 0 maps to the y passed to Shape and grid y 6 to y plus the
    // cap height. 'I' has width 0, so its stroke sits on the pen line.
    static const std::vector<Glyph> glyphs = {
        {'A', 4, {{{0, 6}, {0, 1.5}, {1.5, 0}, {2.5, 0}, {4, 1.5}, {4, 6}}, {{0, 3.6}, {4, 3.6}}}},
        {'C', 4, {{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}}}},
        {'D', 4, {{{0, 0}, {0, 6}, {2.6, 6}, {4, 4.6}, {4, 1.4}, {2.6, 0}, {0, 0}}}},
        {'E', 3.6, {{{3.6, 0}, {0, 0}, {0, 6}, {3.6, 6}}, {{0, 3}, {3, 3}}}},
        {'H', 4, {{{0, 0}, {0, 6}}, {{4, 0}, {4, 6}}, {{0, 3}, {4, 3}}}},
        {'I', 0, {{{0, 0}, {0, 6}}}},
        {'L', 3.6, {{{0, 0}, {0, 6}, {3.6, 6}}}},
        {'N', 4, {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}}},
        {'O', 4, {{{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}}}},
        {'P', 4, {{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2.6}, {3, 3.6}, {0, 3.6}}}},
        {'S', 4, {{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 3}, {3, 3}, {4, 4}, {4, 5}, {3, 6}, {1, 6}, {0, 5}}}},
        {'T', 4, {{{0, 0}, {4, 0}}, {{2, 0}, {2, 6}}}},
        {'U', 4, {{{0, 0}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 0}}}},
        {'W', 5.2, {{{0, 0}, {1.1, 6}, {2.6, 2.2}, {4.1, 6}, {5.2, 0}}}},
        {'X', 4, {{{0, 0}, {4, 6}}, {{4, 0}, {0, 6}}}},
        {'Y', 4, {{{0, 0}, {2, 3}, {4, 0}}, {{2, 3}, {2, 6}}}},
    };
    return glyphs;
}

// Linear search; any character not in the table, such as lowercase letters or space, gives null.
const Glyph* Find(char c) {
    for (const Glyph& g : Glyphs()) {
        if (g.c == c) {
            return &g;
        }
    }
    return nullptr;
}

// Both are in grid units: kGap goes between letters, and kSpace is the advance of any character
// without a glyph.
constexpr double kGap = 1.6;
constexpr double kSpace = 2.6;

}  // namespace

// With a cap height of 30 pixels, one grid unit is 5 pixels; m_half is how far a segment reaches
// to each side of its line.
StrokeFont::StrokeFont(double capHeight, double strokeWidth) : m_unit(capHeight / 6.0), m_half(strokeWidth / 2) {}

// No gap follows the last character: "HI" is 4 + 1.6 + 0 = 5.6 units, or 28 pixels at a unit of 5.
// The half stroke width beyond the outer strokes is not counted.
double StrokeFont::TextWidth(std::string_view text) const {
    double units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph* g = Find(text[i]);
        units += g ? g->width : kSpace;
        if (i + 1 < text.size()) {
            units += kGap;
        }
    }
    return units * m_unit;
}

Inside StrokeFont::Shape(std::string_view text, double x, double y) const {
    std::vector<Inside> parts;
    double pen = x;
    for (char c : text) {
        const Glyph* g = Find(c);
        if (g) {
            for (const auto& stroke : g->strokes) {
                for (std::size_t i = 0; i + 1 < stroke.size(); ++i) {
                    parts.push_back(Segment(pen + stroke[i].first * m_unit, y + stroke[i].second * m_unit,
                                            pen + stroke[i + 1].first * m_unit, y + stroke[i + 1].second * m_unit,
                                            m_half));
                }
            }
        }
        // The pen also moves past unknown characters, so they act as spaces.
        pen += ((g ? g->width : kSpace) + kGap) * m_unit;
    }
    // The returned test owns the segments and reports a point inside when any segment contains it;
    // empty text gives a test that is always false.
    return [parts = std::move(parts)](double px, double py) {
        for (const Inside& p : parts) {
            if (p(px, py)) {
                return true;
            }
        }
        return false;
    };
}
