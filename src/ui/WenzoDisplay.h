#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ui/CTransBmp.h"

// The board picture in the main window's upper panel: the last playfield capture as a 210 × 160
// thumbnail at (1, 6), or the picture of the first visible screen marker (snapshot positions 0–4),
// over the skin, with a red hint mark where the solver wants to shoot or press.
//
// What it shows comes from modules below the user interface, pushed in by the main window:
// SetPlayfieldRect, SetBoardPicture, SetMarkerPicture and SetAlwaysHint.
class WenzoDisplay : public QWidget {
public:
    static constexpr int kHintCount = 5;
    static constexpr int kMarkerCount = 8;
    // Where the display sits on the main window's client area; its background is the skin from there.
    static constexpr QPoint kSkinOrigin{8, 11};
    static constexpr QRect kThumbnail{1, 6, 210, 160};

    explicit WenzoDisplay(QWidget* parent = nullptr);
    ~WenzoDisplay() override;

    // The board snapshot text ("X" or "." per screen marker).
    void SetBoard(std::string_view text);
    // An action list: {x, y} aims at a point in game-window coordinates, {i} presses marker i,
    // empty clears the mark.
    void SetHint(std::span<const std::int32_t> actions);

    // Inclusive playfield rectangle (left, top, right, bottom) in game-window coordinates.
    void SetPlayfieldRect(int left, int top, int right, int bottom);
    void SetBoardPicture(QImage picture);
    void SetMarkerPicture(int index, QImage picture);
    void SetAlwaysHint(bool on);
    void SetBackground(QImage skin);

    const std::string& Board() const { return m_snapshotText; }
    QPoint HintPoint(int index) const;
    static QPoint PictureAnchor(int index);
    bool BlinkPhase() const { return m_bBlinkPhase; }
    int PaintCount() const { return m_nPaintCount; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string m_snapshotText;
    QImage m_background;
    CTransBmp m_hintMark;
    CTransBmp m_boardPicture;
    std::array<CTransBmp, kMarkerCount> m_markerPictures;
    std::array<QPoint, kHintCount> m_hintPoints;
    std::array<QPoint, kHintCount> m_previousHintPoints;
    QRect m_playfield;
    bool m_bAlwaysHint = false;
    bool m_bBlinkPhase = false;
    std::int32_t m_nPaintCount = 0;
};
