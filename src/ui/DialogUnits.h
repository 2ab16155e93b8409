#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

// Dialog layouts are given in dialog units: a quarter of the dialog font's average character width
// across, an eighth of its height down, rounded to the nearest pixel (halves away from zero).
class DialogUnits {
public:
    DialogUnits();
    explicit DialogUnits(const QFont& font);
    // Fixed base units, for a layout made for a font no face here has the metrics of.
    DialogUnits(int baseX, int baseY) : m_baseX(baseX), m_baseY(baseY) {}

    // The 8-point sans-serif font the dialogs are laid out in.
    static QFont DialogFont();

    int BaseX() const { return m_baseX; }
    int BaseY() const { return m_baseY; }
    int X(int units) const { return Scaled(units, m_baseX, 4); }
    int Y(int units) const { return Scaled(units, m_baseY, 8); }
    // Corner by corner, as MapDialogRect does, so neighbouring controls stay flush.
    QRect Rect(int x, int y, int width, int height) const;
    // Position and size each on its own, as a dialog template's controls are placed.
    QRect Place(const QRect& units) const;
    QSize Size(int width, int height) const { return {X(width), Y(height)}; }
    QSize Size(const QSize& units) const { return Size(units.width(), units.height()); }

private:
    static int Scaled(int units, int base, int divisor);

    int m_baseX = 6;
    int m_baseY = 13;
};
