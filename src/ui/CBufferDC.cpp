#include "ui/CBufferDC.h"

#include <QWidget>

CBufferDC::CBufferDC(QWidget* widget)
    : m_widget(widget), m_buffer(widget->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32) {
    m_buffer.fill(Qt::black);
    m_painter.begin(&m_buffer);
}

CBufferDC::~CBufferDC() {
    m_painter.end();
    QPainter window(m_widget);
    window.drawImage(0, 0, m_buffer);
}
