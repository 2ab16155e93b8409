/*
 * Decides what the board picture paints, whatever toolkit draws it. ChooseHintPoints turns a
 * solver action list into a hint point, either scaled from the playfield that SetPlayfield stored
 * or taken from a fixed marker anchor. NextPlan reads the snapshot text and the hint points into a
 * PaintPlan without changing anything. PlanPaint builds the same plan and then moves the blink
 * phase, the paint counter and the clearing of used hints on. SetPlayfield has to come before a
 * two-value action list for the point to land in the right place.
 */
#include "shell/BoardDisplayState.h"

#include <algorithm>
#include <limits>

namespace {

// Indexed by marker number 0 to 7, in thumbnail coordinates; AnchorOf and single-value action
// lists both read it.
constexpr std::array<Point, BoardDisplayState::kMarkerCount> kAnchors = {Point{60, 60}, Point{60, 80}, Point{60, 80},
                                                                         Point{60, 80}, Point{40, 60}, Point{60, 80},
                                                                         Point{60, 80}, Point{60, 80}};
// Only the first five snapshot positions have pictures worth showing instead of the board.
constexpr int kPicturePositions = 5;

}  // namespace

Point BoardDisplayState::AnchorOf(int index) {
    // Any index outside 0 to 7, negative ones included, gives kNoHint instead of reading past the
    // array.
    return index >= 0 && index < kMarkerCount ? kAnchors[static_cast<std::size_t>(index)] : kNoHint;
}

void BoardDisplayState::SetPlayfield(int left, int top, int right, int bottom) {
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
}

void BoardDisplayState::ChooseHintPoints(std::span<const std::int32_t> actions) {
    // Every new action list restarts the paint count, even one equal to the last, so the hint gets
    // its full run of paints again.
    m_nPaintCount = 0;
    m_hintPoints.fill(kNoHint);
    // Two values are a point, scaled from the inclusive playfield into the thumbnail. With
    // playfield (0, 0, 419, 319), w0 = 420 and h0 = 320, so the scales are 210/420 and 160/320.
    // Action {210, 160} then lands at (106, 86) after the thumbnail corner (1, 6) is added. A
    // playfield smaller than the thumbnail keeps scale 1 and is only offset.
    if (actions.size() == 2) {
        const double w0 = m_right - m_left + 1;
        const double h0 = m_bottom - m_top + 1;
        // The default playfield (0, 0, -1, -1) has zero width, so no point is set until
        // SetPlayfield gives a real one.
        if (w0 > 0 && h0 > 0) {
            const double w = std::min(w0, static_cast<double>(kThumbnail.Width()));
            const double h = std::min(h0, static_cast<double>(kThumbnail.Height()));
            m_hintPoints[0] = Point{static_cast<int>(w / w0 * (actions[0] - m_left) + kThumbnail.left),
                                    static_cast<int>(h / h0 * (actions[1] - m_top) + kThumbnail.top)};
        }
    } else if (!actions.empty() && actions[0] >= 0 && actions[0] < kMarkerCount) {
        // Any other non-empty list uses its first value as a marker number; an out-of-range number
        // leaves no hint.
        m_hintPoints[0] = kAnchors[static_cast<std::size_t>(actions[0])];
    }
    // Only a changed set of hints restarts the blinking, so repeating the same action keeps the
    // blink phase where it was.
    if (m_hintPoints != m_previousHintPoints) {
        m_bBlinkPhase = false;
    }
    m_previousHintPoints = m_hintPoints;
}

BoardDisplayState::PaintPlan BoardDisplayState::NextPlan() const {
    PaintPlan plan;
    if (m_snapshotText.empty()) {
        return plan;
    }
    // Only the first five characters are searched. With "..X.." the marker is 2 and its picture is
    // drawn; with no X there, the board thumbnail is drawn.
    const int positions = std::min<int>(kPicturePositions, static_cast<int>(m_snapshotText.size()));
    for (int i = 0; i < positions; ++i) {
        if (m_snapshotText[static_cast<std::size_t>(i)] == 'X') {
            plan.marker = i;
            break;
        }
    }
    plan.picture = plan.marker >= 0 ? Picture::Marker : Picture::Board;
    for (const Point& point : m_hintPoints) {
        // Negative coordinates mean no hint. With always-hint on, marks are drawn only while the
        // blink phase is false, so they show on alternate paints; with it off, every live hint is
        // drawn.
        if (point.x >= 0 && point.y >= 0 && (!m_bBlinkPhase || !m_bAlwaysHint)) {
            // Offset by half the mark so its centre sits on the point: hint (106, 86) gives corner
            // (94, 74).
            plan.marks.push_back({point.x - kHintMarkHalf, point.y - kHintMarkHalf});
        }
    }
    return plan;
}

BoardDisplayState::PaintPlan BoardDisplayState::PlanPaint() {
    // The plan is taken before the state below changes, so this paint still draws the hints it
    // then clears.
    PaintPlan plan = NextPlan();
    if (m_snapshotText.empty()) {
        return plan;
    }
    for (Point& point : m_hintPoints) {
        // Without always-hint, each hint is cleared after its first paint. With it, hints live
        // until a paint begins with the count above 5, which is the seventh paint after
        // ChooseHintPoints.
        if (point.x >= 0 && point.y >= 0 && (m_nPaintCount > 5 || !m_bAlwaysHint)) {
            point = kNoHint;
        }
    }
    // Stops at the int32 maximum instead of wrapping.
    if (m_nPaintCount < std::numeric_limits<std::int32_t>::max()) {
        ++m_nPaintCount;
    }
    m_bBlinkPhase = !m_bBlinkPhase;
    return plan;
}

Point BoardDisplayState::HintAt(int index) const {
    // Same bounds rule as AnchorOf, over the five hint slots; ChooseHintPoints only ever fills
    // slot 0.
    return index >= 0 && index < kHintCount ? m_hintPoints[static_cast<std::size_t>(index)] : kNoHint;
}
