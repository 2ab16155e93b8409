#pragma once

#include <QAbstractButton>
#include <QImage>
#include <array>

#include "shell/SkinDialogState.h"

// An owner-drawn push button showing one of four pictures. It carries the command id it sends, is
// never in the tab order and never shows a focus rectangle; the word is part of the picture.
class CBitmapBtn : public QAbstractButton {
public:
    using Face = SkinDialogState::Face;

    explicit CBitmapBtn(int commandId, QWidget* parent = nullptr);
    ~CBitmapBtn() override = default;

    int CommandId() const { return m_nCommandId; }

    // Replaces all four faces by bitmap resources; a face that fails to load stays empty. Clears
    // hover and gives up the mouse grab.
    void LoadBitmaps(int normal, int hover, int pressed, int disabled);
    // The same with pictures at hand.
    void SetFaces(QImage normal, QImage hover, QImage pressed, QImage disabled);

    // The face the next paint shows: pressed if down, hover if lit, disabled if disabled, else normal.
    Face CurrentFace() const;
    const QImage& FaceImage(Face face) const { return m_faces[static_cast<std::size_t>(face)]; }
    bool IsHover() const { return m_bHover; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void SetHover(bool hover);

    int m_nCommandId;
    std::array<QImage, 4> m_faces;
    bool m_bHover = false;
};
