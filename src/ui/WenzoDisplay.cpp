#include "ui/WenzoDisplay.h"

#include <algorithm>
#include <limits>

#include "ui/CBufferDC.h"
#include "ui/ResourceImage.h"

namespace {

constexpr int kSkinId = 156;
constexpr int kHintMarkId = 158;
constexpr QPoint kNoHint{-1, -1};
constexpr std::array<QPoint, WenzoDisplay::kMarkerCount> kAnchors = {QPoint(60, 60), QPoint(60, 80), QPoint(60, 80),
                                                                     QPoint(60, 80), QPoint(40, 60), QPoint(60, 80),
                                                                     QPoint(60, 80), QPoint(60, 80)};
// Only the first five snapshot positions have pictures worth showing instead of the board.
constexpr int kPicturePositions = 5;

}  // namespace

WenzoDisplay::WenzoDisplay(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    m_background = ResourceImage(kSkinId).convertToFormat(QImage::Format_RGB32);
    m_hintMark.LoadResource(kHintMarkId);
    m_hintPoints.fill(kNoHint);
    m_previousHintPoints.fill(QPoint(0, 0));
}

WenzoDisplay::~WenzoDisplay() = default;

void WenzoDisplay::SetBoard(std::string_view text) {
    m_snapshotText.assign(text);
    update();
}

void WenzoDisplay::SetHint(std::span<const std::int32_t> actions) {
    m_nPaintCount = 0;
    m_hintPoints.fill(kNoHint);
    if (actions.size() == 2) {
        const double w0 = m_playfield.width();
        const double h0 = m_playfield.height();
        if (w0 > 0 && h0 > 0) {
            const double w = std::min(w0, 210.0);
            const double h = std::min(h0, 160.0);
            m_hintPoints[0] = QPoint(static_cast<int>(w / w0 * (actions[0] - m_playfield.left()) + 1),
                                     static_cast<int>(h / h0 * (actions[1] - m_playfield.top()) + 6));
        }
    } else if (!actions.empty() && actions[0] >= 0 && actions[0] < kMarkerCount) {
        m_hintPoints[0] = kAnchors[static_cast<std::size_t>(actions[0])];
    }
    if (m_hintPoints != m_previousHintPoints) {
        m_bBlinkPhase = false;
    }
    m_previousHintPoints = m_hintPoints;
    update();
}

void WenzoDisplay::SetPlayfieldRect(int left, int top, int right, int bottom) {
    m_playfield = QRect(QPoint(left, top), QPoint(right, bottom));
}

void WenzoDisplay::SetBoardPicture(QImage picture) {
    m_boardPicture.SetImage(std::move(picture));
}

void WenzoDisplay::SetMarkerPicture(int index, QImage picture) {
    if (index >= 0 && index < kMarkerCount) {
        m_markerPictures[static_cast<std::size_t>(index)].SetImage(std::move(picture));
    }
}

void WenzoDisplay::SetAlwaysHint(bool on) {
    m_bAlwaysHint = on;
}

void WenzoDisplay::SetBackground(QImage skin) {
    m_background = skin.convertToFormat(QImage::Format_RGB32);
    update();
}

QPoint WenzoDisplay::HintPoint(int index) const {
    return index >= 0 && index < kHintCount ? m_hintPoints[static_cast<std::size_t>(index)] : kNoHint;
}

QPoint WenzoDisplay::PictureAnchor(int index) {
    return index >= 0 && index < kMarkerCount ? kAnchors[static_cast<std::size_t>(index)] : kNoHint;
}

void WenzoDisplay::paintEvent(QPaintEvent*) {
    CBufferDC dc(this);
    QPainter& painter = dc.Painter();
    painter.drawImage(QPoint(0, 0), m_background, QRect(kSkinOrigin, size()));
    if (m_snapshotText.empty()) {
        return;
    }

    const int positions = std::min<int>(kPicturePositions, static_cast<int>(m_snapshotText.size()));
    int marker = -1;
    for (int i = 0; i < positions; ++i) {
        if (m_snapshotText[static_cast<std::size_t>(i)] == 'X') {
            marker = i;
            break;
        }
    }
    if (marker >= 0) {
        const QPoint at = kAnchors[static_cast<std::size_t>(marker)];
        m_markerPictures[static_cast<std::size_t>(marker)].Draw(painter, at.x(), at.y());
    } else {
        m_boardPicture.StretchDraw(painter, kThumbnail.x(), kThumbnail.y(), kThumbnail.width(), kThumbnail.height());
    }

    for (QPoint& point : m_hintPoints) {
        if (point.x() < 0 || point.y() < 0) {
            continue;
        }
        if (!m_bBlinkPhase || !m_bAlwaysHint) {
            m_hintMark.Draw(painter, point.x() - 12, point.y() - 12);
        }
        if (m_nPaintCount > 5 || !m_bAlwaysHint) {
            point = kNoHint;
        }
    }
    if (m_nPaintCount < std::numeric_limits<std::int32_t>::max()) {
        ++m_nPaintCount;
    }
    m_bBlinkPhase = !m_bBlinkPhase;
}
