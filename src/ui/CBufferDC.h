#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

class QWidget;

// Paints a widget through an off-screen buffer: everything drawn with Painter() (in the widget's
// coordinates) lands in the buffer, which is copied to the widget in one piece when this object
// goes away. Only the area given (the paint event's rectangle; the whole widget without one) is
// painted and copied. The buffer is the caller's, kept from paint to paint so that neither it nor
// its paint engine is made again each time; it grows to the area's size. Use it inside paintEvent
// only.
class CBufferDC {
public:
    CBufferDC(QWidget* widget, QImage& buffer, QRect area = QRect());
    ~CBufferDC();
    CBufferDC(const CBufferDC&) = delete;
    CBufferDC& operator=(const CBufferDC&) = delete;

    QPainter& Painter() { return m_painter; }

private:
    QWidget* m_widget;
    QRect m_area;
    QImage& m_buffer;
    QPainter m_painter;
};
