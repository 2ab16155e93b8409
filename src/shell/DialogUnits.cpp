/*
 * Converts dialog units to pixels, rounding to nearest with halves away from zero, through the one
 * helper Scaled that X and Y share.
 */
#include "shell/DialogUnits.h"

#include "shell/Geometry.h"

// Multiplies in 64 bits so that units times base cannot overflow int, then adds or subtracts half
// the divisor before truncating. X(5) is (30 + 2) / 4 = 8, and X(-5) is (-30 - 2) / 4 = -8.
int DialogUnits::Scaled(int units, int base, int divisor) {
    const long long product = static_cast<long long>(units) * base;
    const long long half = divisor / 2;
    return static_cast<int>(product >= 0 ? (product + half) / divisor : (product - half) / divisor);
}

Rect DialogUnits::Map(const Rect& units) const {
    return {X(units.left), Y(units.top), X(units.right), Y(units.bottom)};
}

Rect DialogUnits::Place(const Rect& units) const {
    // Rounding the width on its own can move the right edge: x 1 with width 1 gives 2 to 4 here,
    // but 2 to 3 through Map.
    return RectAt(X(units.left), Y(units.top), X(units.Width()), Y(units.Height()));
}
