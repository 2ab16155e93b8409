/*
 * Checks the single-precision geometry helpers by exact equality, so each expected value pins down
 * the order of operations and the rounding, not just the maths. Distance and LineDistance are held
 * to float results, including a steep line where the slope is rounded to float before use.
 * LineYAtX, RectCenter's integer halving, the 0.01-tolerance comparisons and TruncateToInt's
 * out-of-range result are covered as well. Case tables name each row for failure messages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Geometry.h"

namespace {

struct DistanceCase {
    const char* name;
    BoardPoint a;
    BoardPoint b;
    float expected;
};

// Squares of integer differences are summed, and the root is rounded once to float. (16, 32), the
// diagonal grid step, gives sqrt(1280) ≈ 35.78, and (1, 1) gives the float nearest sqrt(2).
TEST(Distance, RootOfIntegerSquaresInSinglePrecision) {
    const DistanceCase cases[] = {
        {"pythagorean", {0, 0}, {3, 4}, 5.0f},
        {"same point", {7, 7}, {7, 7}, 0.0f},
        {"negative direction", {10, 10}, {7, 6}, 5.0f},
        {"irrational root rounded to float", {0, 0}, {1, 1}, static_cast<float>(std::sqrt(2.0))},
        {"grid neighbour across rows", {0, 0}, {16, 32}, static_cast<float>(std::sqrt(1280.0))},
    };
    for (const DistanceCase& c : cases) {
        EXPECT_EQ(Distance(c.a, c.b), c.expected) << c.name;
    }
}

struct LineCase {
    const char* name;
    BoardPoint a;
    BoardPoint b;
    BoardPoint p;
    float expected;
};

// The distance is perpendicular to the infinite line through a and b, and does not depend on which
// end is given first. A vertical line is measured by the horizontal gap alone: x 4 against x -3
// gives 7. The diagonal case expects the root of 2 to be rounded to float before 2 is divided by
// it.
TEST(LineDistance, MeasuresPerpendicularDistance) {
    const LineCase cases[] = {
        {"horizontal line", {0, 0}, {10, 0}, {5, 3}, 3.0f},
        {"vertical line uses the horizontal distance", {4, 0}, {4, 100}, {-3, 50}, 7.0f},
        {"point on the line", {0, 0}, {10, 10}, {3, 3}, 0.0f},
        {"diagonal", {0, 0}, {10, 10}, {0, 2}, static_cast<float>(2.0f / static_cast<float>(std::sqrt(2.0)))},
        {"order of the line points does not matter", {10, 0}, {0, 0}, {5, -3}, 3.0f},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(LineDistance(c.a, c.b, c.p), c.expected) << c.name;
    }
}

// The line through (0, 0) and (3, 65536) has slope 65536 / 3 = 21845.333...; in single precision
// (steps of 2^-9 there) that is 21845.333984375. For the point (3, 65535) the rounded slope gives
// |3m - 65535| = 1 + 2^-9 over sqrt(m^2 + 1), which rounds to m itself: 0x1.80cp-15. The exact
// distance, 3 / sqrt(65536^2 + 9), would be 0x1.8p-15.
TEST(LineDistance, RoundsSlopeToSinglePrecisionBeforeUse) {
    const LineCase cases[] = {
        {"through the origin", {0, 0}, {3, 65536}, {3, 65535}, 0x1.80cp-15f},
        {"one to the right: the intercept is the rounded slope's", {1, 0}, {4, 65536}, {4, 65535}, 0x1.80cp-15f},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(LineDistance(c.a, c.b, c.p), c.expected) << c.name;
        // Also differing from the exactly computed distance shows the result went through the
        // rounded slope rather than merely landing close.
        EXPECT_NE(LineDistance(c.a, c.b, c.p), 0x1.8p-15f) << c.name;
    }
}

// For (0, 0) to (10, 5) the slope is 0.5, so x 4 gives 2. A horizontal line gives its own y even
// at x -1000, far outside its ends.
TEST(LineYAtX, FollowsTheLine) {
    EXPECT_EQ(LineYAtX({0, 0}, {10, 5}, 4), 2.0f);
    // The slope is -93 / -40 = 2.325, so 481 + (447 - 485) * 2.325 = 392.65; float arithmetic only
    // gets near it, hence the tolerance.
    EXPECT_NEAR(LineYAtX({485, 481}, {445, 388}, 447), 392.65f, 1e-3f);
    EXPECT_EQ(LineYAtX({0, 10}, {10, 10}, -1000), 10.0f);
}

struct RectCase {
    const char* name;
    int32_t left, top, right, bottom;
    BoardPoint expected;
};

TEST(RectCenter, HalvesTheInclusiveSizeTruncatingTowardZero) {
    const RectCase cases[] = {
        {"even inclusive size", 0, 0, 9, 9, {5, 5}},
        {"odd inclusive size rounds down", 0, 0, 10, 10, {5, 5}},
        {"negative coordinates", -10, -20, -1, -11, {-5, -15}},
        {"inverted rectangle truncates toward zero", 10, 10, 0, 0, {6, 6}},
    };
    for (const RectCase& c : cases) {
        EXPECT_EQ(RectCenter(c.left, c.top, c.right, c.bottom), c.expected) << c.name;
    }
}

struct CompareCase {
    const char* name;
    float a;
    float b;
    bool nearlyEqual;
    bool definitelyLess;
    bool lessOrNear;
    bool greaterOrNear;
};

// The tolerance is 0.01. 26.495 and 26.505 lie 0.005 from 26.5, so they count as near and neither
// clearly less nor clearly greater. 12.98 lies 0.02 below 13, so it is definitely less. LessOrNear
// and GreaterOrNear each accept near values from both sides.
TEST(FloatComparisons, ToleranceOfOneHundredth) {
    const CompareCase cases[] = {
        {"equal", 2.0f, 2.0f, true, false, true, true},
        {"within tolerance below", 26.495f, 26.5f, true, false, true, true},
        {"within tolerance above", 26.505f, 26.5f, true, false, true, true},
        {"clearly less", 12.0f, 13.0f, false, true, true, false},
        {"clearly greater", 3.0f, 2.0f, false, false, false, true},
        {"just beyond tolerance", 12.98f, 13.0f, false, true, true, false},
    };
    for (const CompareCase& c : cases) {
        EXPECT_EQ(NearlyEqual(c.a, c.b), c.nearlyEqual) << c.name;
        EXPECT_EQ(DefinitelyLess(c.a, c.b), c.definitelyLess) << c.name;
        EXPECT_EQ(LessOrNear(c.a, c.b), c.lessOrNear) << c.name;
        EXPECT_EQ(GreaterOrNear(c.a, c.b), c.greaterOrNear) << c.name;
    }
}

// Truncation goes toward zero, so 3.99 gives 3 and -3.99 gives -3. Anything out of int32 range,
// including 1e10, negative infinity and NaN, comes back as INT32_MIN instead of being left
// undefined.
TEST(TruncateToInt, TowardZeroAndDefinedOutOfRange) {
    EXPECT_EQ(TruncateToInt(3.99f), 3);
    EXPECT_EQ(TruncateToInt(-3.99f), -3);
    EXPECT_EQ(TruncateToInt(1e10f), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(TruncateToInt(-std::numeric_limits<float>::infinity()), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(TruncateToInt(std::numeric_limits<float>::quiet_NaN()), std::numeric_limits<int32_t>::min());
}

}  // namespace
