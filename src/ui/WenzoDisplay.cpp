#include "ui/WenzoDisplay.h"

#include "ui/CBufferDC.h"
#include "ui/ResourceImage.h"

namespace {

constexpr int kSkinId = 156;
constexpr int kHintMarkId = 158;

QPoint ToQPoint(Point p) {
    return {p.x, p.y};
}

}  // namespace

WenzoDisplay::WenzoDisplay(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    m_background = ResourceImage(kSkinId).convertToFormat(QImage::Format_RGB32);
    m_hintMark.LoadResource(kHintMarkId);
}

WenzoDisplay::~WenzoDisplay() = default;

void WenzoDisplay::SetBoard(std::string_view text) {
    SetBoardText(text);
    update();
}

void WenzoDisplay::SetHint(std::span<const std::int32_t> actions) {
    ChooseHintPoints(actions);
    update();
}

void WenzoDisplay::SetBoardPicture(QImage picture) {
    m_boardPicture.SetImage(std::move(picture));
}

void WenzoDisplay::SetMarkerPicture(int index, QImage picture) {
    if (index >= 0 && index < kMarkerCount) {
        m_markerPictures[static_cast<std::size_t>(index)].SetImage(std::move(picture));
    }
}

void WenzoDisplay::SetBackground(QImage skin) {
    m_background = skin.convertToFormat(QImage::Format_RGB32);
    update();
}

QPoint WenzoDisplay::HintPoint(int index) const {
    return ToQPoint(HintAt(index));
}

QPoint WenzoDisplay::PictureAnchor(int index) {
    return ToQPoint(AnchorOf(index));
}

void WenzoDisplay::paintEvent(QPaintEvent*) {
    CBufferDC dc(this);
    QPainter& painter = dc.Painter();
    painter.drawImage(QPoint(0, 0), m_background, QRect(ToQPoint(kSkinOrigin), size()));
    const PaintPlan plan = PlanPaint();
    if (plan.picture == Picture::Marker) {
        const Point at = AnchorOf(plan.marker);
        m_markerPictures[static_cast<std::size_t>(plan.marker)].Draw(painter, at.x, at.y);
    } else if (plan.picture == Picture::Board) {
        m_boardPicture.StretchDraw(painter, kThumbnail.left, kThumbnail.top, kThumbnail.Width(), kThumbnail.Height());
    }
    for (const Point& mark : plan.marks) {
        m_hintMark.Draw(painter, mark.x, mark.y);
    }
}
