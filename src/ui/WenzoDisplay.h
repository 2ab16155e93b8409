#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "shell/BoardDisplayState.h"
#include "ui/CTransBmp.h"

// The board picture in the main window's upper panel on Qt; what it shows and how the hint mark
// blinks is BoardDisplayState's.
//
// What it shows comes from modules below the user interface, pushed in by the main window:
// SetPlayfieldRect, SetBoardPicture, SetMarkerPicture and SetAlwaysHint.
class WenzoDisplay : public QWidget, public BoardDisplayState {
public:
    explicit WenzoDisplay(QWidget* parent = nullptr);
    ~WenzoDisplay() override;

    // The board snapshot text ("X" or "." per screen marker).
    void SetBoard(std::string_view text);
    // An action list: {x, y} aims at a point in game-window coordinates, {i} presses marker i,
    // empty clears the mark.
    void SetHint(std::span<const std::int32_t> actions);

    // Inclusive playfield rectangle (left, top, right, bottom) in game-window coordinates.
    void SetPlayfieldRect(int left, int top, int right, int bottom) { SetPlayfield(left, top, right, bottom); }
    void SetBoardPicture(QImage picture);
    void SetMarkerPicture(int index, QImage picture);
    void SetBackground(QImage skin);

    QPoint HintPoint(int index) const;
    static QPoint PictureAnchor(int index);
    // What the next paint draws differently from the last one: the hint marks' places, or the
    // whole display when the picture changes.
    QRegion ChangingRegion() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void RequestPaint();

    // What the last paint drew, and whether a picture has changed since it was last drawn whole.
    PaintPlan m_painted;
    bool m_pictureChanged = true;
    QImage m_paintBuffer;
    QImage m_background;
    CTransBmp m_hintMark;
    CTransBmp m_boardPicture;
    std::array<CTransBmp, kMarkerCount> m_markerPictures;
};
