#pragma once

#include "platform/Platform.h"

// Dialog layouts are given in dialog units: a quarter of the dialog font's average character width
// across, an eighth of its height down. Each value is rounded once, to the nearest pixel with halves
// away from zero, as MulDiv does.
class DialogUnits {
public:
    // The base units of 8-point MS Sans Serif, the font the templates were laid out in.
    DialogUnits() = default;
    DialogUnits(int baseX, int baseY) : m_baseX(baseX), m_baseY(baseY) {}

    int BaseX() const { return m_baseX; }
    int BaseY() const { return m_baseY; }
    int X(int units) const { return Scaled(units, m_baseX, 4); }
    int Y(int units) const { return Scaled(units, m_baseY, 8); }
    // Corner by corner, as MapDialogRect does, so neighbouring controls stay flush.
    Rect Map(const Rect& units) const;
    // Position and size each on its own, as a dialog template's controls are placed.
    Rect Place(const Rect& units) const;
    Size MapSize(Size units) const { return {X(units.width), Y(units.height)}; }

private:
    static int Scaled(int units, int base, int divisor);

    int m_baseX = 6;
    int m_baseY = 13;
};
