/*
 * Turns dialog units into pixels from a font's measured base units: X scales by baseX / 4 and Y by
 * baseY / 8. Scaled rounds halves away from zero and multiplies in 64 bits. Rect maps corners,
 * while Place maps position and size on their own.
 */
#include "ui/DialogUnits.h"

#include <QFontMetrics>
#include <QString>

DialogUnits::DialogUnits() : DialogUnits(DialogFont()) {}

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    // The average width as Windows takes it: the 52 letters, halved with rounding.
    const int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // A zero width or zero height leaves that member at its default of 6 or 13.
    if (width > 0) m_baseX = (width / 26 + 1) / 2;
    if (metrics.height() > 0) m_baseY = metrics.height();
}

QFont DialogUnits::DialogFont() {
    QFont font(QStringLiteral("Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

int DialogUnits::Scaled(int units, int base, int divisor) {
    const long long product = static_cast<long long>(units) * base;
    const long long half = divisor / 2;
    // Example: X(3) at base 6 is 18 / 4 = 4.5, rounded by (18 + 2) / 4 = 5; X(-3) gives (-18 - 2)
    // / 4 = -5, because integer division truncates toward zero.
    return static_cast<int>(product >= 0 ? (product + half) / divisor : (product - half) / divisor);
}

QRect DialogUnits::Place(const QRect& units) const {
    return {X(units.x()), Y(units.y()), X(units.width()), Y(units.height())};
}

QRect DialogUnits::Rect(int x, int y, int width, int height) const {
    const int left = X(x);
    const int top = Y(y);
    // Example at base 6: x = 1 and width = 1 give left X(1) = 2 and width X(2) - 2 = 1, where
    // Place would give width X(1) = 2.
    return {left, top, X(x + width) - left, Y(y + height) - top};
}
