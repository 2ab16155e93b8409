#pragma once

#include <QImage>
#include <QPainter>

class QWidget;

// Paints a widget through an off-screen buffer of its size: everything drawn with Painter() lands
// in the buffer, which is copied to the widget in one piece when this object goes away. Use it
// inside paintEvent only.
class CBufferDC {
public:
    explicit CBufferDC(QWidget* widget);
    ~CBufferDC();
    CBufferDC(const CBufferDC&) = delete;
    CBufferDC& operator=(const CBufferDC&) = delete;

    QPainter& Painter() { return m_painter; }

private:
    QWidget* m_widget;
    QImage m_buffer;
    QPainter m_painter;
};
