/*
 * Opens a painter on the caller's reused buffer in the constructor and copies the buffer's painted
 * part to the widget in the destructor, so the widget gets one finished image per paint.
 */
#include "ui/CBufferDC.h"

#include <QWidget>

CBufferDC::CBufferDC(QWidget* widget, QImage& buffer, QRect area)
    : m_widget(widget), m_area(area.isNull() ? widget->rect() : area), m_buffer(buffer) {
    const QRect used(QPoint(0, 0), m_area.size().expandedTo(QSize(1, 1)));
    if (m_buffer.format() != QImage::Format_RGB32 || m_buffer.width() < used.width() ||
        m_buffer.height() < used.height()) {
        m_buffer = QImage(used.size().expandedTo(m_buffer.size()), QImage::Format_RGB32);
    }
    m_painter.begin(&m_buffer);
    m_painter.fillRect(used, Qt::black);
    m_painter.setClipRect(used);
    // Widget coordinates land at the buffer's origin: for an area at (10, 20), that point is drawn
    // into buffer pixel (0, 0).
    m_painter.translate(-m_area.topLeft());
}

CBufferDC::~CBufferDC() {
    m_painter.end();
    QPainter window(m_widget);
    window.drawImage(m_area.topLeft(), m_buffer, QRect(QPoint(0, 0), m_area.size()));
}
