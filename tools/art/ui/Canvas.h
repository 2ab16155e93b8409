#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// A floating-point RGBA picture with supersampled shape filling. Only +, -, *, / and sqrt are used,
// so the quantised result is the same on every IEEE machine.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};

Rgba Hex(std::uint32_t rgb, double alpha = 1.0);
Rgba Mix(const Rgba& a, const Rgba& b, double t);

using Inside = std::function<bool(double x, double y)>;
using Paint = std::function<Rgba(double x, double y)>;

class Canvas {
public:
    Canvas(int width, int height, Rgba fill = {});

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Rgba& At(int x, int y) { return m_pixels[static_cast<std::size_t>(y * m_width + x)]; }
    const Rgba& At(int x, int y) const { return m_pixels[static_cast<std::size_t>(y * m_width + x)]; }

    // Composites paint over every pixel of [x0, x1) × [y0, y1) in proportion to the share of its
    // 4 × 4 subsamples that lie inside the shape.
    void Fill(int x0, int y0, int x1, int y1, const Inside& inside, const Paint& paint);
    void Fill(int x0, int y0, int x1, int y1, const Inside& inside, Rgba colour);

    // Like Fill, but each pixel is either fully painted or left alone (for pictures whose white
    // is a transparent key and must not get blended edges).
    void FillHard(int x0, int y0, int x1, int y1, const Inside& inside, Rgba colour);

    Canvas Crop(int x, int y, int w, int h) const;

    // 8-bit channels, rounded; alpha for PNG, opaque colour for BMP.
    std::vector<std::uint8_t> Rgb8() const;
    std::vector<std::uint8_t> Rgba8() const;

private:
    int m_width;
    int m_height;
    std::vector<Rgba> m_pixels;
};

// Shapes, in pixel coordinates where pixel (i, j) covers [i, i+1) × [j, j+1).
Inside Rect(double x0, double y0, double x1, double y1);
Inside RoundRect(double x0, double y0, double x1, double y1, double radius);
Inside Stadium(double x0, double y0, double x1, double y1);
Inside Circle(double cx, double cy, double radius);
Inside Ring(double cx, double cy, double inner, double outer);
Inside Ellipse(double cx, double cy, double rx, double ry);
Inside Triangle(double ax, double ay, double bx, double by, double cx, double cy);
Inside Segment(double ax, double ay, double bx, double by, double halfWidth);
Inside Not(Inside a);
Inside And(Inside a, Inside b);

Paint VerticalGradient(double y0, Rgba top, double y1, Rgba bottom);
