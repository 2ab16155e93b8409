#include "screen/LatticeView.h"

#include <algorithm>
#include <cmath>

#include "layout/GameLayout.h"

namespace {

constexpr int kAppUnits = 60;
// Device pixels of 57 to 59 app units: 105.3 % down to 101.7 %. At 57 (Firefox at 150 % and 70 %)
// reading through the fit gives the practice game's frames exactly; above 105.3 % it is not tried.
constexpr int kMostAppUnits = 59;
constexpr int kFewestAppUnits = 57;
// Pixels the first block keeps off where the frame may end, for the marker's centre is a pixel or
// two off at a scale other than 1:1.
constexpr int kFirstInset = 4;
// The second block ends this far inside the frame (the marker's centre read at 1:1 may be a pixel
// off): it holds all that is read. Past it, where the frame's outermost pixels lie, the lattice is
// carried on (which of the two edges holds the last repeat, the picture inside does not say).
constexpr int kInset = 3;

Rect Clipped(Rect r, const Bitmap& picture) {
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, picture.Width()),
            std::min(r.bottom, picture.Height())};
}

}  // namespace

std::vector<LatticeFit::ScaleRange> LatticeView::Candidates(int frameSize) {
    std::vector<LatticeFit::ScaleRange> scales;
    for (int units = kFewestAppUnits; units <= kMostAppUnits; ++units) {
        const double device = static_cast<double>(frameSize) * kAppUnits / units;
        for (const double scale : {static_cast<double>(kAppUnits) / units, std::floor(device) / frameSize,
                                   std::ceil(device) / frameSize}) {
            scales.push_back({scale, scale});
        }
    }
    return scales;
}

bool LatticeView::Fit(const Bitmap& window, const ScaledMarker& marker) {
    m_active = false;
    constexpr GameLayout::Box frame = GameLayout::kFrame;
    const auto across = Candidates(frame.dx2 - frame.dx1 + 1);
    const auto down = Candidates(frame.dy2 - frame.dy1 + 1);
    // First a block surely inside the frame: the frame is at least this large.
    const double least = static_cast<double>(kAppUnits) / kMostAppUnits;
    const Point c = marker.centre;
    const auto at = [least](int centre, int offset) { return centre + static_cast<int>(offset * least); };
    const Rect first = Clipped({at(c.x, frame.dx1) + kFirstInset, at(c.y, frame.dy1) + kFirstInset,
                                at(c.x, frame.dx2 + 1) - kFirstInset, at(c.y, frame.dy2 + 1) - kFirstInset},
                               window);
    LatticeFit rough;
    if (rough.Fit(window, first, across, down) != LatticeFit::Outcome::Fitted) {
        return false;
    }
    // Through it the marker shows at 1:1, and with it where the frame's edges are.
    const int roughColumns = rough.SourceColumn(first.right - 1) + 1;
    const int roughRows = rough.SourceRow(first.bottom - 1) + 1;
    const Bitmap picture = rough.Resample(window, 0, 0, roughColumns, roughRows);
    const std::optional<ScaledMarker> found = ScaledMarker::Find(picture);
    if (!found || !found->IsOneToOne()) {
        return false;
    }
    const Point a = found->centre;
    const Rect second = Clipped({rough.FirstColumn(a.x + frame.dx1) + kInset, rough.FirstRow(a.y + frame.dy1) + kInset,
                                 rough.FirstColumn(a.x + frame.dx2 + 1) - kInset,
                                 rough.FirstRow(a.y + frame.dy2 + 1) - kInset},
                                window);
    if (m_fit.Fit(window, second, across, down) != LatticeFit::Outcome::Fitted ||
        m_fit.Across().slope != rough.Across().slope || m_fit.Down().slope != rough.Down().slope) {
        return false;
    }
    m_firstColumn = m_fit.SourceColumn(0);
    m_firstRow = m_fit.SourceRow(0);
    m_anchor = {m_fit.SourceColumn(rough.FirstColumn(a.x)) - m_firstColumn,
                m_fit.SourceRow(rough.FirstRow(a.y)) - m_firstRow};
    m_active = true;
    return true;
}

Bitmap LatticeView::Resample(const Bitmap& window) const {
    if (window.Empty()) return {};
    const int columns = m_fit.SourceColumn(window.Width() - 1) - m_firstColumn + 1;
    const int rows = m_fit.SourceRow(window.Height() - 1) - m_firstRow + 1;
    return m_fit.Resample(window, m_firstColumn, m_firstRow, columns, rows);
}

Point LatticeView::ToWindow(Point p) const {
    return {m_fit.MiddleColumn(p.x + m_firstColumn), m_fit.MiddleRow(p.y + m_firstRow)};
}
