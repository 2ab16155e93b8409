/*
 * Computes distances, point-to-line distances, line heights, rectangle centres, tolerant
 * comparisons and truncation on board points. Coordinates are rounded to float before any float
 * step, while the integer steps wrap in 32 bits through Wrap. SlopeOf gives the slope and
 * intercept used by LineDistance and LineYAtX.
 */
#include "engine/Geometry.h"

#include <cmath>
#include <limits>

namespace {

// Wrapping 32-bit arithmetic: the documented integer results without signed-overflow UB.
int32_t Wrap(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

struct Slope {
    float m;
    float k;
};

// Intermediate products are exact in double; each documented result is rounded once to float.
Slope SlopeOf(BoardPoint a, BoardPoint b) {
    // Each coordinate is rounded to float first, so very large values lose precision before the
    // double arithmetic.
    const double x1 = static_cast<float>(a.x);
    const double y1 = static_cast<float>(a.y);
    const double x2 = static_cast<float>(b.x);
    const double y2 = static_cast<float>(b.y);
    const float m = static_cast<float>((y2 - y1) / (x2 - x1));
    const float k = static_cast<float>(y1 - static_cast<double>(m) * x1);
    return {m, k};
}

}  // namespace

float Distance(BoardPoint a, BoardPoint b) {
    const int32_t dx = Wrap(int64_t{b.x} - a.x);
    const int32_t dy = Wrap(int64_t{b.y} - a.y);
    // For example, (0,0) to (3,4) sums 9 + 16 = 25, giving 5.
    const int32_t sum = Wrap(int64_t{dx} * dx + int64_t{dy} * dy);
    return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

float LineDistance(BoardPoint a, BoardPoint b, BoardPoint p) {
    const double x0 = static_cast<float>(p.x);
    const double y0 = static_cast<float>(p.y);
    // For a vertical line, the result is just the horizontal offset of p; this also keeps SlopeOf
    // from dividing by zero.
    if (static_cast<float>(a.x) == static_cast<float>(b.x)) {
        return static_cast<float>(std::fabs(x0 - static_cast<double>(static_cast<float>(a.x))));
    }
    const Slope s = SlopeOf(a, b);
    const double m = s.m;
    // The point-line formula |m·x0 − y0 + k| / √(m²+1), with the numerator and the root each
    // rounded to float.
    const float numerator = static_cast<float>(std::fabs(m * x0 - y0 + static_cast<double>(s.k)));
    const float root = static_cast<float>(std::sqrt(m * m + 1.0));
    return static_cast<float>(static_cast<double>(numerator) / static_cast<double>(root));
}

float LineYAtX(BoardPoint a, BoardPoint b, int32_t x) {
    const Slope s = SlopeOf(a, b);
    return static_cast<float>(static_cast<double>(s.m) * static_cast<double>(static_cast<float>(x)) +
                              static_cast<double>(s.k));
}

BoardPoint RectCenter(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // Halves round up: for left 0 and right 3, the centre is 0 + 4/2 = 2.
    return {Wrap(left + (int64_t{right} - left + 1) / 2), Wrap(top + (int64_t{bottom} - top + 1) / 2)};
}

bool NearlyEqual(float a, float b) {
    // The tolerance is an absolute 0.01, whatever the size of the values.
    return std::fabs(static_cast<double>(a) - static_cast<double>(b)) < 0.01;
}

bool DefinitelyLess(float a, float b) {
    return !NearlyEqual(a, b) && a < b;
}

bool LessOrNear(float a, float b) {
    return NearlyEqual(a, b) || a < b;
}

bool GreaterOrNear(float a, float b) {
    return NearlyEqual(a, b) || a > b;
}

int32_t TruncateToInt(float v) {
    // 2^31 is exactly representable; anything at or beyond it does not fit.
    constexpr float kLimit = 2147483648.0f;
    // NaN fails both tests and, like every value outside the int32 range, gives INT32_MIN;
    // in-range values truncate toward zero, so −2.7 gives −2.
    if (!(v > -kLimit - 1.0f && v < kLimit)) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(v);
}
