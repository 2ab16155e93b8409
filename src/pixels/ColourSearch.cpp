/*
 * Counts, locates and isolates the pixels of one colour by loading a bitmap into a CxImage and
 * testing each pixel with PixelTest. PixelTest takes top-down coordinates, flips them to the
 * image's bottom-up stored rows, and compares each channel within a tolerance. CountColourInRect
 * reads through CaptureRect, so it follows the same snapshot rules as every other read.
 */
#include "pixels/ColourSearch.h"

#include <algorithm>

#include "pixels/Capture.h"
#include "pixels/CxImage.h"
#include "pixels/Rgb.h"

namespace {

// A COLORREF's channels are moved into the blue, green, red order of RgbQuad.
RgbQuad QuadOf(uint32_t colour) {
    return {ColourRefBlue(colour), ColourRefGreen(colour), ColourRefRed(colour), 0};
}

bool Matches(const RgbQuad& pixel, const RgbQuad& colour, int tolerance) {
    return ChannelMatches(pixel.red, colour.red, tolerance) && ChannelMatches(pixel.green, colour.green, tolerance) &&
           ChannelMatches(pixel.blue, colour.blue, tolerance);
}

// Matches a pixel at top-down (x, y); 24-bit images are read straight from their rows.
class PixelTest {
public:
    PixelTest(const CxImage& image, uint32_t colour, int tolerance)
        : m_image(image), m_colour(QuadOf(colour)), m_tolerance(std::clamp(tolerance, -1, 255)) {}

    bool operator()(int x, int y) const {
        // For example, y = 0 reads stored row Height - 1.
        const int stored = m_image.Height() - 1 - y;
        if (m_image.BitCount() == 24) {
            // 24-bit rows hold blue, green and red bytes, 3 per pixel, and are read directly
            // rather than through PixelAt.
            const uint8_t* p = m_image.RowBits(stored) + 3 * x;
            return Matches({p[0], p[1], p[2], 0}, m_colour, m_tolerance);
        }
        return Matches(m_image.PixelAt(x, stored), m_colour, m_tolerance);
    }

private:
    const CxImage& m_image;
    RgbQuad m_colour;
    int m_tolerance;
};

}  // namespace

int CountColourPixels(const Bitmap* bitmap, uint32_t colour, int tolerance) {
    CxImage image;
    if (!image.LoadFromBitmap(bitmap)) {
        return 0;
    }
    const PixelTest matches(image, colour, tolerance);
    int count = 0;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            count += matches(x, y) ? 1 : 0;
        }
    }
    return count;
}

int CountColourInRect(WindowHandle window, uint32_t colour, int x1, int y1, int x2, int y2, int tolerance) {
    const BitmapPtr capture = CaptureRect(window, x1, y1, x2, y2);
    return CountColourPixels(capture.get(), colour, tolerance);
}

bool FindColourEdge(const Bitmap* bitmap, uint32_t colour, int x1, int y1, int x2, int y2, int axis, int direction,
                    bool inclusive, Point& point) {
    CxImage image;
    // A failed load is not fatal here. W and H become 0, x1 then clamps to 0, which equals W, and
    // the function returns false with the point untouched.
    image.LoadFromBitmap(bitmap);
    const int W = image.IsValid() ? image.Width() : 0;
    const int H = image.IsValid() ? image.Height() : 0;
    if (inclusive) {
        // An inclusive end moves one pixel further unless it already reaches the edge; the clamp
        // below then caps it.
        x2 = x2 < W ? x2 + 1 : x2;
        y2 = y2 < H ? y2 + 1 : y2;
    }
    x1 = std::clamp(x1, 0, W);
    y1 = std::clamp(y1, 0, H);
    x2 = std::min(x2, W);
    y2 = std::min(y2, H);
    if (x1 == W || y1 == H) {
        return false;
    }
    point = {-1, -1};
    const PixelTest matches(image, colour, image.IsPaletted() ? 0 : ColourTolerance);
    if (axis == 1 && (direction == 0 || direction == 1)) {
        // Rows are scanned from the top for direction 0 or from the bottom for direction 1. The
        // first hit in a row is its leftmost match.
        for (int i = 0; i < y2 - y1; ++i) {
            const int y = direction == 0 ? y1 + i : y2 - 1 - i;
            for (int x = x1; x < x2; ++x) {
                if (matches(x, y)) {
                    point = {x, y};
                    return true;
                }
            }
        }
    } else if (axis == 0 && (direction == 0 || direction == 1)) {
        for (int y = y1; y < y2; ++y) {
            for (int x = x1; x < x2; ++x) {
                // Every pixel is scanned. Because the comparisons are strict, the first pixel
                // found at an x is kept, which is the topmost since rows go top down.
                if (matches(x, y) &&
                    (point.x == -1 || (direction == 0 && x < point.x) || (direction == 1 && x > point.x))) {
                    point = {x, y};
                }
            }
        }
    }
    // Any other axis or direction leaves the point at (-1, -1) and returns false.
    return point.x != -1;
}

bool IsolateColour(const Bitmap* bitmap, uint32_t colour, uint32_t background, BitmapPtr& handle, int tolerance) {
    CxImage image;
    if (!image.LoadFromBitmap(bitmap)) {
        return false;
    }
    const PixelTest matches(image, colour, tolerance);
    const RgbQuad kept = QuadOf(colour);
    const RgbQuad other = QuadOf(background);
    int count = 0;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const bool hit = matches(x, y);
            count += hit ? 1 : 0;
            // SetPixelAt takes stored, bottom-up rows, so y is flipped back here.
            image.SetPixelAt(x, image.Height() - 1 - y, hit ? kept : other);
        }
    }
    // The image holds its own copy, so the handle may release the input bitmap now.
    handle = image.ToBitmap();
    return count > 0;
}
