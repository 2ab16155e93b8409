#include "ui/CBitmapBtn.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/ResourceImage.h"

CBitmapBtn::CBitmapBtn(int commandId, QWidget* parent) : QAbstractButton(parent), m_nCommandId(commandId) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_Hover, false);
}

void CBitmapBtn::LoadBitmaps(int normal, int hover, int pressed, int disabled) {
    SetFaces(ResourceImage(normal), ResourceImage(hover), ResourceImage(pressed), ResourceImage(disabled));
}

void CBitmapBtn::SetFaces(QImage normal, QImage hover, QImage pressed, QImage disabled) {
    m_faces = {std::move(normal), std::move(hover), std::move(pressed), std::move(disabled)};
    m_bHover = false;
    if (QWidget::mouseGrabber() == this) {
        releaseMouse();
    }
    update();
}

CBitmapBtn::Face CBitmapBtn::CurrentFace() const {
    return SkinDialogState::FaceToShow(isDown(), m_bHover, isEnabled());
}

QSize CBitmapBtn::sizeHint() const {
    const QImage& face = m_faces[0];
    return face.isNull() ? QSize(107, 32) : face.size();
}

void CBitmapBtn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage& face = FaceImage(CurrentFace());
    if (face.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // Copied, not scaled: the button shows the picture's top-left part at its own size.
    painter.drawImage(QPoint(0, 0), face, QRect(0, 0, width(), height()));
}

void CBitmapBtn::SetHover(bool hover) {
    if (m_bHover != hover) {
        m_bHover = hover;
        update();
    }
}

void CBitmapBtn::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    // Dragging in with the button held does not light it; nor does a pointer over an inactive program.
    if ((QApplication::mouseButtons() & Qt::LeftButton) && !m_bHover) {
        return;
    }
    if (QApplication::activeWindow() == nullptr) {
        return;
    }
    SetHover(true);
}

void CBitmapBtn::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    SetHover(false);
}

void CBitmapBtn::mouseMoveEvent(QMouseEvent* event) {
    QAbstractButton::mouseMoveEvent(event);
    // While a press holds the implicit grab, leave events are not delivered; track the pointer here.
    if (m_bHover && !rect().contains(event->position().toPoint())) {
        SetHover(false);
    }
}

void CBitmapBtn::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    SetHover(false);
}
