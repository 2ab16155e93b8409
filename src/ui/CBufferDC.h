#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

class QWidget;

// Paints a widget through an off-screen buffer: everything drawn with Painter() (in the widget's
// coordinates) lands in the buffer, which is copied to the widget in one piece when this object
// goes away. The buffer covers the area given (the paint event's rectangle), the whole widget
// without one. Use it inside paintEvent only.
class CBufferDC {
public:
    explicit CBufferDC(QWidget* widget, QRect area = QRect());
    ~CBufferDC();
    CBufferDC(const CBufferDC&) = delete;
    CBufferDC& operator=(const CBufferDC&) = delete;

    QPainter& Painter() { return m_painter; }

private:
    QWidget* m_widget;
    QRect m_area;
    QImage m_buffer;
    QPainter m_painter;
};
