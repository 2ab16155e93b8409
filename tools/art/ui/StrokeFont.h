#pragma once

#include <string_view>

#include "Canvas.h"

// A tiny vector font of capital letters drawn as round-capped strokes, so the words on the art
// come out the same everywhere (no system fonts involved).
class StrokeFont {
public:
    // capHeight in pixels; strokeWidth in pixels.
    StrokeFont(double capHeight, double strokeWidth);

    double TextWidth(std::string_view text) const;
    Inside Shape(std::string_view text, double x, double y) const;

private:
    double m_unit;
    double m_half;
};
