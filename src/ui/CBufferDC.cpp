#include "ui/CBufferDC.h"

#include <QWidget>

CBufferDC::CBufferDC(QWidget* widget, QRect area)
    : m_widget(widget),
      m_area(area.isNull() ? widget->rect() : area),
      m_buffer(m_area.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32) {
    m_buffer.fill(Qt::black);
    m_painter.begin(&m_buffer);
    m_painter.translate(-m_area.topLeft());
}

CBufferDC::~CBufferDC() {
    m_painter.end();
    QPainter window(m_widget);
    window.drawImage(m_area.topLeft(), m_buffer);
}
