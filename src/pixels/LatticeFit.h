#pragma once

#include <vector>

#include "platform/Bitmap.h"
#include "platform/Platform.h"

// Undoes a nearest-neighbour enlargement a little above 1:1 (a browser showing a page at a zoom no
// step cancels): for each axis, the line source = floor(slope * (x - origin) + offset) that says
// which device columns (rows) repeat their neighbour. Found from the picture alone: a column may
// repeat its neighbour only where the two are identical over the whole block, so every line whose
// repeats all fall on identical pairs fits. Of those, the one whose repeats include every other's
// is taken (a coarser lattice whose repeats fall on the true one's fits too). The fit is refused
// when fitting lines part ways on a repeat anywhere in the block or the margin around it (flat
// parts hide repeats), and when no line fits (a block reaching past the enlarged picture).
class LatticeFit {
public:
    enum class Outcome {
        None,       // not fitted yet
        Fitted,     // one fitting line repeats every column and row any other repeats
        Ambiguous,  // fitting lines disagree
        NoLine,     // no line fits (or the block is unusable)
    };
    // Device pixels per source pixel: an exact scale when min == max.
    struct ScaleRange {
        double min = 1.0;
        double max = 1.0;
    };
    struct Axis {
        int origin = 0;       // device position of source 0's run (the block's edge)
        double slope = 1.0;   // source pixels per device pixel
        double offset = 0.0;  // in [0, 1)
        std::vector<int> repeats;  // device positions x whose x + 1 shows the same source pixel
    };

    // Fits the block (picture coordinates, right and bottom exclusive), where each axis's scale lies
    // in one of the ranges given (1 to 2). Every fitting line must also agree within margin device
    // pixels around the block.
    Outcome Fit(const Bitmap& picture, const Rect& block, const std::vector<ScaleRange>& across,
                const std::vector<ScaleRange>& down, int margin = 0);

    Outcome Result() const { return m_outcome; }
    bool Fitted() const { return m_outcome == Outcome::Fitted; }
    const Axis& Across() const { return m_across; }
    const Axis& Down() const { return m_down; }

    // Source column (row) of a device column (row), 0 at the block's left (top) edge.
    int SourceColumn(int x) const { return SourceOf(m_across, x); }
    int SourceRow(int y) const { return SourceOf(m_down, y); }
    // The device columns (rows) showing a source column (row): the first of them, and the middle of
    // their run (the first of two).
    int FirstColumn(int source) const { return FirstOf(m_across, source); }
    int FirstRow(int source) const { return FirstOf(m_down, source); }
    int MiddleColumn(int source) const { return (FirstOf(m_across, source) + FirstOf(m_across, source + 1) - 1) / 2; }
    int MiddleRow(int source) const { return (FirstOf(m_down, source) + FirstOf(m_down, source + 1) - 1) / 2; }

    // One pixel a source pixel: the source rectangle [left, left + width) x [top, top + height)
    // read from the picture (pixels whose device pixel lies outside it are 0).
    Bitmap Resample(const Bitmap& picture, int left, int top, int width, int height) const;

    // One axis: the line fitted to pairs (same[x]: positions x and x + 1 identical over the block),
    // with its origin at 0.
    static Outcome FitAxis(const std::vector<char>& same, const std::vector<ScaleRange>& scales, int margin, Axis& axis);

private:
    static int SourceOf(const Axis& axis, int x);
    static int FirstOf(const Axis& axis, int source);

    Outcome m_outcome = Outcome::None;
    Axis m_across;
    Axis m_down;
};
