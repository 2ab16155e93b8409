#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

#include "shell/DialogUnits.h"

// Dialog units for a Qt font: the base units measured from it, the mapping shared with every shell.
class DialogFontUnits {
public:
    DialogFontUnits();
    explicit DialogFontUnits(const QFont& font);

    // The 8-point sans-serif font the dialogs are laid out in.
    static QFont DialogFont();

    const DialogUnits& Units() const { return m_units; }
    // Corner by corner, as MapDialogRect does, so neighbouring controls stay flush.
    QRect Rect(int x, int y, int width, int height) const;
    QSize Size(int width, int height) const;

private:
    DialogUnits m_units;
};

inline QRect ToQRect(const ::Rect& rect) {
    return {rect.left, rect.top, rect.Width(), rect.Height()};
}
