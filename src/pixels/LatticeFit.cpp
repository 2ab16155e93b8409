#include "pixels/LatticeFit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Allowed offsets of a line, as half-open intervals of [0, 1) (the offset is taken modulo 1).
struct Interval {
    double lo;
    double hi;
};
using IntervalSet = std::vector<Interval>;

// Offsets closer than this are one (far below the spacing of distinct boundaries, about 1 / n^2).
constexpr double kTouch = 1e-9;

double Frac(double v) {
    return v - std::floor(v);
}

// Removes [start, start + length) modulo 1, length in (0, 1), from the set.
void Subtract(IntervalSet& set, IntervalSet& scratch, double start, double length) {
    const auto cut = [&](double u, double v) {
        scratch.clear();
        for (const Interval& i : set) {
            if (v <= i.lo || u >= i.hi) {
                scratch.push_back(i);
                continue;
            }
            if (i.lo < u) scratch.push_back({i.lo, u});
            if (v < i.hi) scratch.push_back({v, i.hi});
        }
        set.swap(scratch);
    };
    const double end = start + length;
    cut(start, std::min(end, 1.0));
    if (end > 1.0) cut(0.0, end - 1.0);
}

// Repeated positions of a line, and one line showing them.
struct Pattern {
    double slope;
    double offset;
    std::vector<int> repeats;
};

// Distinct patterns beyond which a picture is taken as too flat to fit.
constexpr std::size_t kMostPatterns = 64;

// The lines of one axis. A line source = floor(a x + b) repeats position x (x and x + 1 show one
// source pixel) where frac(a x + b) < 1 - a. Which positions it repeats changes only where a x + b
// crosses a whole number for some x; for a fixed slope those offsets cut the circle into pieces of
// one pattern each, and as the slope moves the pieces meet and part only at slopes p / q with q no
// larger than the positions' span. So every pattern shows at a slope between two neighbouring such
// fractions: at each of those slopes the offsets the distinct pairs leave are found exactly and
// every pattern in them is taken.
class AxisSearch {
public:
    AxisSearch(const std::vector<char>& same, int margin) : m_length(static_cast<int>(same.size()) + 1) {
        for (int x = 0; x + 1 < m_length; ++x) {
            (same[static_cast<std::size_t>(x)] ? m_free : m_distinct).push_back(x);
        }
        // Beyond the block nothing is known: repeats may fall anywhere there.
        for (int x = -margin; x < 0; ++x) m_free.push_back(x);
        for (int x = m_length - 1; x < m_length - 1 + margin; ++x) m_free.push_back(x);
        m_from = -margin;
        m_to = m_length - 1 + margin;
    }

    // Every range: an exact slope when it is one value, else every slope inside it.
    LatticeFit::Outcome Run(const std::vector<LatticeFit::ScaleRange>& scales, LatticeFit::Axis& axis) {
        if (m_length < 2 || scales.empty()) return LatticeFit::Outcome::NoLine;
        for (const LatticeFit::ScaleRange& range : scales) {
            if (!(range.min >= 1.0) || !(range.max >= range.min) || range.max > 2.0) return LatticeFit::Outcome::NoLine;
        }
        for (const LatticeFit::ScaleRange& range : scales) {
            const double minSlope = 1.0 / range.max;
            const double maxSlope = 1.0 / range.min;
            if (range.min == range.max) {
                Patterns(minSlope);
                continue;
            }
            std::vector<double> fractions{minSlope, maxSlope};
            const int span = m_to - m_from + 1;
            for (int q = 1; q <= span; ++q) {
                const int first = static_cast<int>(std::ceil(minSlope * q));
                const int last = static_cast<int>(std::floor(maxSlope * q));
                for (int p = first; p <= last; ++p) fractions.push_back(static_cast<double>(p) / q);
            }
            std::sort(fractions.begin(), fractions.end());
            fractions.erase(std::unique(fractions.begin(), fractions.end()), fractions.end());
            for (std::size_t i = 0; i + 1 < fractions.size() && !m_ambiguous; ++i) {
                Patterns((fractions[i] + fractions[i + 1]) / 2.0);
            }
        }
        if (m_patterns.empty() && !m_ambiguous) return LatticeFit::Outcome::NoLine;
        const Pattern* finest = m_ambiguous ? nullptr : Finest();
        if (finest == nullptr) return LatticeFit::Outcome::Ambiguous;
        axis.slope = finest->slope;
        axis.offset = finest->offset;
        axis.repeats = finest->repeats;
        return LatticeFit::Outcome::Fitted;
    }

private:
    // The offsets no distinct pair forbids at this slope; the pairs nearest the block's start go
    // first, and most slopes are out after a few dozen.
    bool Allowed(double a, IntervalSet& set) {
        set.assign(1, Interval{0.0, 1.0});
        const double length = 1.0 - a;
        if (length <= 0.0) return true;
        for (const int x : m_distinct) {
            Subtract(set, m_scratch, Frac(-a * x), length);
            if (set.empty()) return false;
        }
        return true;
    }

    void Record(double a, double b) {
        m_probe.clear();
        for (int x = m_from; x < m_to; ++x) {
            if (std::floor(a * (x + 1) + b) == std::floor(a * x + b)) m_probe.push_back(x);
        }
        for (const Pattern& p : m_patterns) {
            if (p.repeats == m_probe) return;
        }
        if (m_patterns.size() >= kMostPatterns) {
            m_ambiguous = true;
            return;
        }
        m_patterns.push_back({a, b, m_probe});
    }

    // The pattern that repeats every position in the block any other repeats there: a coarser
    // lattice whose repeats fall on the finer one's fits as well (every third row of 20/19 is one of
    // 60/59) but leaves the finer one's repeats unexplained. Lines with the finest pattern in the
    // block must agree on the margin too. None when patterns part ways.
    const Pattern* Finest() const {
        const auto inBlock = [this](const Pattern& p) {
            std::vector<int> inside;
            for (const int x : p.repeats) {
                if (x >= 0 && x < m_length - 1) inside.push_back(x);
            }
            return inside;
        };
        const Pattern* finest = nullptr;
        std::vector<int> most;
        for (const Pattern& p : m_patterns) {
            std::vector<int> inside = inBlock(p);
            if (finest == nullptr || inside.size() > most.size()) {
                finest = &p;
                most = std::move(inside);
            }
        }
        for (const Pattern& p : m_patterns) {
            const std::vector<int> inside = inBlock(p);
            if (!std::includes(most.begin(), most.end(), inside.begin(), inside.end()) ||
                (inside == most && p.repeats != finest->repeats)) {
                return nullptr;
            }
        }
        return finest;
    }

    void Patterns(double a) {
        if (!Allowed(a, m_set)) return;
        for (const Interval& i : m_set) {
            m_cuts.assign(1, i.lo);
            for (const int x : m_free) {
                for (const int k : {x, x + 1}) {
                    const double c = Frac(-a * k);
                    if (c > i.lo + kTouch && c < i.hi - kTouch) m_cuts.push_back(c);
                }
            }
            m_cuts.push_back(i.hi);
            std::sort(m_cuts.begin(), m_cuts.end());
            for (std::size_t c = 0; c + 1 < m_cuts.size() && !m_ambiguous; ++c) {
                if (m_cuts[c + 1] - m_cuts[c] > kTouch) Record(a, (m_cuts[c] + m_cuts[c + 1]) / 2.0);
            }
        }
    }

    int m_length;
    int m_from = 0;
    int m_to = 0;
    std::vector<int> m_distinct;  // pairs that differ: the source advances there
    std::vector<int> m_free;      // identical pairs, and the margin: a repeat may fall there
    IntervalSet m_set;
    IntervalSet m_scratch;
    std::vector<double> m_cuts;
    std::vector<int> m_probe;
    std::vector<Pattern> m_patterns;
    bool m_ambiguous = false;
};

}  // namespace

LatticeFit::Outcome LatticeFit::FitAxis(const std::vector<char>& same, const std::vector<ScaleRange>& scales,
                                        int margin, Axis& axis) {
    axis = {};
    AxisSearch search(same, std::max(margin, 0));
    return search.Run(scales, axis);
}

LatticeFit::Outcome LatticeFit::Fit(const Bitmap& picture, const Rect& block, const std::vector<ScaleRange>& across,
                                    const std::vector<ScaleRange>& down, int margin) {
    m_across = {};
    m_down = {};
    m_outcome = Outcome::NoLine;
    if (block.left < 0 || block.top < 0 || block.right > picture.Width() || block.bottom > picture.Height() ||
        block.Width() < 2 || block.Height() < 2) {
        return m_outcome;
    }
    const int w = block.Width();
    const int h = block.Height();
    // Pixels of the block as 0x00RRGGBB, a row after the other.
    std::vector<uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x) row[x] = picture.ColourAt(block.left + x, block.top + y);
    }
    std::vector<char> sameColumns(static_cast<std::size_t>(w - 1), 1);
    std::vector<char> sameRows(static_cast<std::size_t>(h - 1), 0);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x + 1 < w; ++x) {
            sameColumns[static_cast<std::size_t>(x)] &= static_cast<char>(row[x] == row[x + 1]);
        }
        if (y + 1 < h) {
            sameRows[static_cast<std::size_t>(y)] =
                std::memcmp(row, row + w, static_cast<std::size_t>(w) * sizeof(uint32_t)) == 0 ? 1 : 0;
        }
    }
    const Outcome columns = FitAxis(sameColumns, across, margin, m_across);
    const Outcome rows = FitAxis(sameRows, down, margin, m_down);
    m_across.origin = block.left;
    m_down.origin = block.top;
    for (int& x : m_across.repeats) x += block.left;
    for (int& y : m_down.repeats) y += block.top;
    if (columns == Outcome::NoLine || rows == Outcome::NoLine) {
        m_outcome = Outcome::NoLine;
    } else if (columns == Outcome::Ambiguous || rows == Outcome::Ambiguous) {
        m_outcome = Outcome::Ambiguous;
    } else {
        m_outcome = Outcome::Fitted;
    }
    return m_outcome;
}

int LatticeFit::SourceOf(const Axis& axis, int x) {
    return static_cast<int>(std::floor(axis.slope * (x - axis.origin) + axis.offset));
}

int LatticeFit::FirstOf(const Axis& axis, int source) {
    int x = axis.origin + static_cast<int>(std::ceil((source - axis.offset) / axis.slope));
    while (SourceOf(axis, x - 1) >= source) --x;
    while (SourceOf(axis, x) < source) ++x;
    return x;
}

Bitmap LatticeFit::Resample(const Bitmap& picture, int left, int top, int width, int height) const {
    if (width <= 0 || height <= 0) return {};
    Bitmap out(width, height, 32);
    std::vector<int> columns(static_cast<std::size_t>(width));
    for (int i = 0; i < width; ++i) columns[static_cast<std::size_t>(i)] = FirstOf(m_across, left + i);
    const bool direct = picture.BitsPerPixel() == 32;
    for (int j = 0; j < height; ++j) {
        const int y = FirstOf(m_down, top + j);
        if (y < 0 || y >= picture.Height()) continue;
        uint32_t* to = out.Row(j);
        const uint32_t* from = direct ? picture.Row(y) : nullptr;
        for (int i = 0; i < width; ++i) {
            const int x = columns[static_cast<std::size_t>(i)];
            if (x < 0 || x >= picture.Width()) continue;
            to[i] = direct ? from[x] : picture.ColourAt(x, y);
        }
    }
    return out;
}
