/*
 * Paints the board display as a Qt widget: first the skin as background, then either one marker
 * picture at its anchor or the board picture stretched into the thumbnail, then the hint marks on
 * top. The setters feed BoardDisplayState or the picture caches and then ask for a repaint.
 * RequestPaint limits that repaint to ChangingRegion, which compares the next plan with m_painted.
 * paintEvent takes a fresh plan, records it in m_painted, and clears m_pictureChanged once the
 * whole widget has been repainted.
 */
#include "ui/WenzoDisplay.h"

#include <QPaintEvent>
#include <cmath>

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
    // Each paint starts by drawing the skin into the buffer, so Qt's own background fill is
    // switched off.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // The skin is converted once here, so each paint copies an opaque image without a format
    // change.
    m_background = ResourceImage(kSkinId).convertToFormat(QImage::Format_RGB32);
    m_hintMark.LoadResource(kHintMarkId);
}

WenzoDisplay::~WenzoDisplay() = default;

void WenzoDisplay::SetBoard(std::string_view text) {
    SetBoardText(text);
    RequestPaint();
}

void WenzoDisplay::SetHint(std::span<const std::int32_t> actions) {
    ChooseHintPoints(actions);
    RequestPaint();
}

void WenzoDisplay::SetBoardPicture(QImage picture) {
    m_boardPicture.SetImage(std::move(picture));
    // A new picture may appear anywhere in the widget, so the flag makes ChangingRegion return the
    // whole widget until a full paint happens.
    m_pictureChanged = true;
    update();
}

void WenzoDisplay::SetMarkerPicture(int index, QImage picture) {
    // An index outside 0 to kMarkerCount - 1 is ignored, and no repaint is requested.
    if (index >= 0 && index < kMarkerCount) {
        m_markerPictures[static_cast<std::size_t>(index)].SetImage(std::move(picture));
        m_pictureChanged = true;
        update();
    }
}

QRegion WenzoDisplay::ChangingRegion() const {
    const PaintPlan next = NextPlan();
    // A change in which picture or which marker is shown repaints everything.
    if (m_pictureChanged || next.picture != m_painted.picture || next.marker != m_painted.marker) {
        return rect();
    }
    QRegion region;
    const QSize mark = m_hintMark.GetSize();
    // The rectangles of both the old and the new marks are included: the old ones to paint over,
    // the new ones to draw. Example: a 16x16 mark moving from (10,10) to (40,10) gives two 16x16
    // squares.
    for (const auto* marks : {&m_painted.marks, &next.marks}) {
        for (const Point& p : *marks) {
            region += QRect(p.x, p.y, mark.width(), mark.height());
        }
    }
    return region & rect();
}

void WenzoDisplay::RequestPaint() {
    // Only what changes is drawn again: most paints just blink the hint mark. Even one that changes
    // nothing asks for a paint (of one pixel), as each paint moves the blinking on.
    const QRegion region = ChangingRegion();
    update(region.isEmpty() ? QRegion(0, 0, 1, 1) : region);
}

void WenzoDisplay::SetBackground(QImage skin) {
    m_background = skin.convertToFormat(QImage::Format_RGB32);
    m_pictureChanged = true;
    update();
}

QPoint WenzoDisplay::HintPoint(int index) const {
    return ToQPoint(HintAt(index));
}

QPoint WenzoDisplay::PictureAnchor(int index) {
    return ToQPoint(AnchorOf(index));
}

void WenzoDisplay::paintEvent(QPaintEvent* event) {
    // At a fractional scale the buffer is scaled onto the screen from its own origin: only the whole
    // one lands on the same device pixels as before.
    const qreal scale = devicePixelRatioF();
    // At a whole-number scale only the dirty rectangle is redrawn; at a scale such as 1.5 the
    // whole widget is rendered again.
    CBufferDC dc(this, m_paintBuffer, scale == std::floor(scale) ? event->rect() : rect());
    QPainter& painter = dc.Painter();
    // The skin is read from kSkinOrigin onward, so the widget's (0,0) shows that skin pixel.
    painter.drawImage(QPoint(0, 0), m_background, QRect(ToQPoint(kSkinOrigin), size()));
    const PaintPlan plan = PlanPaint();
    // The plan drawn here is what the next ChangingRegion compares against.
    m_painted = plan;
    // The flag is cleared only when this paint's region covers the whole widget; a partial paint,
    // such as the one-pixel request, leaves it set.
    if ((QRegion(rect()) - event->region()).isEmpty()) {
        m_pictureChanged = false;
    }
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
