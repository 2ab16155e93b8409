#pragma once

#include <vector>

#include "pixels/LatticeFit.h"
#include "platform/Bitmap.h"
#include "platform/Platform.h"
#include "screen/ScaledMarker.h"

// The game window read through a lattice fitted to it, for a game a browser shows a little above
// 1:1 at a zoom no step cancels (Firefox at 150 % shows it at 60/57 at its 70 % step, doubling
// every 19th row and column). Once fitted to one capture, every later capture is turned into the
// picture the game draws at 1:1, which the game screen reads as it reads a game at 1:1, and a point
// of that picture goes back to the middle of the window pixels showing it.
class LatticeView {
public:
    // Fits the lattice to a capture of the whole game window, where the marker was found scaled.
    // False (and no view) when the fit is refused: no exact scale of the browser's device pixels
    // fits, or more than one does, or the picture leaves the doubled rows or columns open.
    bool Fit(const Bitmap& window, const ScaledMarker& marker);
    bool Active() const { return m_active; }
    void Drop() { m_active = false; }

    // The capture of the window as the game draws it at 1:1 (its top-left pixel's game pixel at
    // the origin), for a window of the capture's size.
    Bitmap Resample(const Bitmap& window) const;
    // The window pixel showing a point of the resampled picture.
    Point ToWindow(Point p) const;
    // The marker's centre in the resampled picture, as the fit found it.
    Point Anchor() const { return m_anchor; }
    const LatticeFit& Lattice() const { return m_fit; }

    // The exact scales Firefox's device pixels of 57 to 59 app units (60 to a page pixel) can show
    // a page axis of this many pixels at: its size rounded either way, or not at all.
    static std::vector<LatticeFit::ScaleRange> Candidates(int frameSize);

private:
    LatticeFit m_fit;
    bool m_active = false;
    int m_firstColumn = 0;  // game column of the window's column 0
    int m_firstRow = 0;
    Point m_anchor;
};
