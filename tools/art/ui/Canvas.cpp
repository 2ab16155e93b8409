/*
 * Holds a picture as floating-point RGBA and paints shapes into it with 4 × 4 supersampled
 * coverage. Shapes are Inside predicates over pixel coordinates, built by the free functions and
 * combined with And and Not. Paint gives the colour at a point. Fill counts the subsamples inside
 * the shape, evaluates the paint once at the pixel centre, and composites with Over scaled by that
 * coverage. Rgb8 and Rgba8 then round each channel to a byte.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

// Splits 0xRRGGBB into channels in 0..1. Alpha is taken as given.
Rgba Hex(std::uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

// Linear blend of all four channels. t is not clamped here, so callers keep it in 0..1.
Rgba Mix(const Rgba& a, const Rgba& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The buffer holds width * height pixels in row-major order, all starting as fill, which defaults
// to fully transparent black.
Canvas::Canvas(int width, int height, Rgba fill)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width * height), fill) {}

namespace {

constexpr int kSub = 4;

// Non-premultiplied source-over with the source alpha scaled by coverage. For example, opaque
// black under white at coverage 0.5 gives sa = 0.5, da = 0.5, oa = 1 and r = 0.5. The early return
// leaves dst unchanged and ensures oa > 0 whenever it is divided by.
void Over(Rgba& dst, const Rgba& src, double coverage) {
    const double sa = src.a * coverage;
    if (sa <= 0) {
        return;
    }
    const double da = dst.a * (1 - sa);
    const double oa = sa + da;
    dst.r = (src.r * sa + dst.r * da) / oa;
    dst.g = (src.g * sa + dst.g * da) / oa;
    dst.b = (src.b * sa + dst.b * da) / oa;
    dst.a = oa;
}

// Rounds half up to the nearest byte and clamps out-of-range values to 0..255.
std::uint8_t Quantise(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::floor(v * 255.0 + 0.5), 0.0, 255.0));
}

}  // namespace

// The bounds are clipped to the canvas first, so callers may pass the whole canvas or a region
// that overhangs it.
void Canvas::Fill(int x0, int y0, int x1, int y1, const Inside& inside, const Paint& paint) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, m_width);
    y1 = std::min(y1, m_height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    // The subsamples sit at offsets 0.125, 0.375, 0.625 and 0.875 within the pixel
                    // on each axis.
                    if (inside(x + (sx + 0.5) / kSub, y + (sy + 0.5) / kSub)) {
                        ++hits;
                    }
                }
            }
            // Pixels with no hits are skipped, so the paint is never evaluated outside the shape.
            if (hits > 0) {
                Over(At(x, y), paint(x + 0.5, y + 0.5), static_cast<double>(hits) / (kSub * kSub));
            }
        }
    }
}

void Canvas::Fill(int x0, int y0, int x1, int y1, const Inside& inside, Rgba colour) {
    Fill(x0, y0, x1, y1, inside, [colour](double, double) { return colour; });
}

// A single test at the pixel centre decides full paint or none, so no partly blended edge pixels
// appear.
void Canvas::FillHard(int x0, int y0, int x1, int y1, const Inside& inside, Rgba colour) {
    for (int y = std::max(y0, 0); y < std::min(y1, m_height); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, m_width); ++x) {
            if (inside(x + 0.5, y + 0.5)) {
                Over(At(x, y), colour, 1.0);
            }
        }
    }
}

// The source region must lie inside this canvas, because At indexes without bounds checks.
Canvas Canvas::Crop(int x, int y, int w, int h) const {
    Canvas out(w, h);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            out.At(i, j) = At(x + i, y + j);
        }
    }
    return out;
}

std::vector<std::uint8_t> Canvas::Rgb8() const {
    std::vector<std::uint8_t> out;
    out.reserve(m_pixels.size() * 3);
    for (const Rgba& p : m_pixels) {
        out.push_back(Quantise(p.r));
        out.push_back(Quantise(p.g));
        out.push_back(Quantise(p.b));
    }
    return out;
}

std::vector<std::uint8_t> Canvas::Rgba8() const {
    std::vector<std::uint8_t> out;
    out.reserve(m_pixels.size() * 4);
    for (const Rgba& p : m_pixels) {
        const std::uint8_t a = Quantise(p.a);
        // Pixels whose alpha rounds to 0 store colour 0, so fully transparent pixels are all zero
        // bytes.
        out.push_back(a ? Quantise(p.r) : 0);
        out.push_back(a ? Quantise(p.g) : 0);
        out.push_back(a ? Quantise(p.b) : 0);
        out.push_back(a);
    }
    return out;
}

Inside Rect(double x0, double y0, double x1, double y1) {
    return [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}

// The point is clamped into the rectangle shrunk by radius, and the test is whether it lies within
// radius of that clamped point. The radius must not exceed half the width or half the height,
// because std::clamp needs its lower bound not above its upper.
Inside RoundRect(double x0, double y0, double x1, double y1, double radius) {
    return [=](double x, double y) {
        if (x < x0 || x >= x1 || y < y0 || y >= y1) {
            return false;
        }
        const double cx = std::clamp(x, x0 + radius, x1 - radius);
        const double cy = std::clamp(y, y0 + radius, y1 - radius);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
}

// The radius is half the height, so the ends are semicircles. The width must be at least the
// height.
Inside Stadium(double x0, double y0, double x1, double y1) {
    return RoundRect(x0, y0, x1, y1, (y1 - y0) / 2);
}

Inside Circle(double cx, double cy, double radius) {
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; };
}

Inside Ring(double cx, double cy, double inner, double outer) {
    return [=](double x, double y) {
        const double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d <= outer * outer && d >= inner * inner;
    };
}

Inside Ellipse(double cx, double cy, double rx, double ry) {
    return [=](double x, double y) {
        const double u = (x - cx) / rx;
        const double v = (y - cy) / ry;
        return u * u + v * v <= 1.0;
    };
}

// Each d is the edge function of one side. A point is inside when the signs do not mix, which
// works for either winding and counts points on an edge as inside.
Inside Triangle(double ax, double ay, double bx, double by, double cx, double cy) {
    return [=](double x, double y) {
        const double d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by);
        const double d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy);
        const double d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay);
        const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
        const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
        return !(neg && pos);
    };
}

// The point is projected onto the segment with t clamped to 0..1, giving a capsule of the given
// half width. A zero-length segment becomes a circle.
Inside Segment(double ax, double ay, double bx, double by, double halfWidth) {
    return [=](double x, double y) {
        const double dx = bx - ax;
        const double dy = by - ay;
        const double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const double px = ax + t * dx - x;
        const double py = ay + t * dy - y;
        return px * px + py * py <= halfWidth * halfWidth;
    };
}

Inside Not(Inside a) {
    return [a = std::move(a)](double x, double y) { return !a(x, y); };
}

Inside And(Inside a, Inside b) {
    return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) && b(x, y); };
}

// Colour depends only on y. It is clamped to top above y0 and to bottom below y1.
Paint VerticalGradient(double y0, Rgba top, double y1, Rgba bottom) {
    return [=](double, double y) { return Mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0, 1.0)); };
}
