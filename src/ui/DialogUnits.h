#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

// Dialog layouts are given in dialog units: a quarter of the dialog font's average character width
// across, an eighth of its height down. Rectangles map corner by corner, as MapDialogRect does, so
// neighbouring controls stay flush.
class DialogUnits {
public:
    DialogUnits();
    explicit DialogUnits(const QFont& font);

    // The 8-point sans-serif font the dialogs are laid out in.
    static QFont DialogFont();

    int BaseX() const { return m_baseX; }
    int BaseY() const { return m_baseY; }
    int X(int units) const { return (units * m_baseX + 2) / 4; }
    int Y(int units) const { return (units * m_baseY + 4) / 8; }
    QRect Rect(int x, int y, int width, int height) const;
    QSize Size(int width, int height) const { return {X(width), Y(height)}; }

private:
    int m_baseX = 6;
    int m_baseY = 13;
};
