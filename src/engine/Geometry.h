#pragma once

#include <cstdint>

// A pixel position in window coordinates (x to the right, y downwards).
struct BoardPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const BoardPoint&, const BoardPoint&) = default;
};

inline constexpr BoardPoint kNoPoint{-1, -1};

// Squares and sum in 32-bit integers, root rounded to single precision.
float Distance(BoardPoint a, BoardPoint b);
// Distance of p from the line through a and b, rounded to single precision at each documented step.
float LineDistance(BoardPoint a, BoardPoint b, BoardPoint p);
// y of the line through a and b at x; the line must not be vertical.
float LineYAtX(BoardPoint a, BoardPoint b, int32_t x);
BoardPoint RectCenter(int32_t left, int32_t top, int32_t right, int32_t bottom);

bool NearlyEqual(float a, float b);
bool DefinitelyLess(float a, float b);
bool LessOrNear(float a, float b);
bool GreaterOrNear(float a, float b);

// Truncation toward zero; values outside the 32-bit range (and NaN) give INT32_MIN, as the
// processor's own conversion does, instead of undefined behaviour.
int32_t TruncateToInt(float v);

// 32-bit two's-complement difference; board arithmetic on hostile input must not be undefined.
inline int32_t WrappingSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
