/*
 * Measures a Qt font's base units and hands them to a DialogUnits, which does all the mapping;
 * Rect and Size only turn its results into Qt types. When a metric comes out as zero, that axis
 * keeps the value the default-constructed m_units already holds.
 */
#include "ui/DialogFontUnits.h"

#include <QFontMetrics>
#include <QString>

#include "shell/Geometry.h"

DialogFontUnits::DialogFontUnits() : DialogFontUnits(DialogFont()) {}

DialogFontUnits::DialogFontUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    // The average width as Windows takes it: the 52 letters, halved with rounding.
    const int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Example: a 52-letter advance of 312 pixels gives 312 / 26 = 12, then (12 + 1) / 2 = 6 as the
    // base width.
    m_units = DialogUnits(width > 0 ? (width / 26 + 1) / 2 : m_units.BaseX(),
                          metrics.height() > 0 ? metrics.height() : m_units.BaseY());
}

QFont DialogFontUnits::DialogFont() {
    QFont font(QStringLiteral("Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QRect DialogFontUnits::Rect(int x, int y, int width, int height) const {
    return ToQRect(m_units.Map(RectAt(x, y, width, height)));
}

QSize DialogFontUnits::Size(int width, int height) const {
    const ::Size size = m_units.MapSize({width, height});
    return {size.width, size.height};
}
