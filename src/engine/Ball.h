#pragma once

#include <cstdint>

#include "engine/Geometry.h"

// One piece of the board: its centre and its kind (1..9; 0 = empty or not recognised).
class Ball {
public:
    Ball() = default;
    Ball(int32_t x, int32_t y, int32_t kind) : x(x), y(y), kind(kind) {}
    Ball(const Ball&) = default;
    Ball& operator=(const Ball&) = default;
    virtual ~Ball() = default;

    BoardPoint Centre() const { return {x, y}; }

    // Only pieces with flag 0 take part in group and connection searches.
    uint8_t flag = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t kind = 0;
};
