/*
 * Searches a picture for a template and gives the centre of the first match. Candidate top-left
 * corners are tried row by row from the top and, within a row, from left to right. Two 24-bit
 * images are compared byte by byte through top-down row pointers, with each channel allowed to
 * differ by up to ColourTolerance. When either image is paletted, every pixel must be the same
 * colour, with no tolerance. The rect variants capture a window rectangle first and shift the
 * found point back into window coordinates.
 */
#include "screen/TemplateSearch.h"

#include <algorithm>
#include <vector>

#include "screen/BmpFile.h"
#include "screen/Capture.h"
#include "screen/CxImage.h"
#include "screen/Rgb.h"

// Process-wide: a negative value makes every search fail, and values above 255 count as 255.
int ColourTolerance = 2;

namespace {

// Candidate top-left (cx, cy) in top-down picture coordinates.
bool MatchesDirect(const std::vector<const uint8_t*>& pictureRows, const std::vector<const uint8_t*>& templateRows,
                   int cx, int cy, size_t rowBytes, int tolerance) {
    const size_t offset = static_cast<size_t>(cx) * 3;
    // The difference plus tolerance must fall in 0 to span: with tolerance 2, a difference of -2
    // gives 0 and matches, 3 gives 5 > 4, and -3 gives -1, which becomes huge as unsigned.
    const unsigned span = 2u * static_cast<unsigned>(tolerance);
    for (size_t ty = 0; ty < templateRows.size(); ++ty) {
        const uint8_t* t = templateRows[ty];
        const uint8_t* p = pictureRows[cy + ty] + offset;
        for (size_t i = 0; i < rowBytes; i += 3) {
            // |p - t| <= tolerance as one unsigned comparison per channel, one branch per pixel.
            const bool blue = static_cast<unsigned>(p[i] - t[i] + tolerance) > span;
            const bool green = static_cast<unsigned>(p[i + 1] - t[i + 1] + tolerance) > span;
            const bool red = static_cast<unsigned>(p[i + 2] - t[i + 2] + tolerance) > span;
            if (blue | green | red) {
                return false;
            }
        }
    }
    return true;
}

bool MatchesPaletted(const CxImage& picture, const CxImage& templ, int cx, int cy) {
    const int h = templ.Height();
    const int w = templ.Width();
    const int bottom = picture.Height() - 1;
    for (int ty = 0; ty < h; ++ty) {
        for (int tx = 0; tx < w; ++tx) {
            // PixelAt counts rows from the bottom, so both the template's and the picture's row
            // indexes are flipped to walk them top-down together.
            if (!templ.PixelAt(tx, h - 1 - ty).SameColour(picture.PixelAt(cx + tx, bottom - (cy + ty)))) {
                return false;
            }
        }
    }
    return true;
}

// Top-down row pointers of a 24-bit image.
std::vector<const uint8_t*> RowsTopDown(const CxImage& image) {
    std::vector<const uint8_t*> rows(image.Height());
    for (int y = 0; y < image.Height(); ++y) {
        rows[y] = image.RowBits(image.Height() - 1 - y);
    }
    return rows;
}

}  // namespace

bool FindTemplate(const Bitmap* picture, const Bitmap* templ, Point& point) {
    CxImage image;
    CxImage pattern;
    if (!image.LoadFromBitmap(picture) || !pattern.LoadFromBitmap(templ)) {
        return false;
    }
    const int W = image.Width();
    const int H = image.Height();
    const int w = pattern.Width();
    const int h = pattern.Height();
    if (w > W || h > H) {
        return false;
    }
    if (ColourTolerance < 0) {
        return false;
    }
    const int tolerance = std::min(ColourTolerance, 255);
    const bool paletted = image.IsPaletted() || pattern.IsPaletted();
    std::vector<const uint8_t*> pictureRows;
    std::vector<const uint8_t*> templateRows;
    if (!paletted) {
        pictureRows = RowsTopDown(image);
        templateRows = RowsTopDown(pattern);
    }
    const size_t rowBytes = static_cast<size_t>(w) * 3;
    for (int cy = 0; cy <= H - h; ++cy) {
        for (int cx = 0; cx <= W - w; ++cx) {
            const bool match = paletted ? MatchesPaletted(image, pattern, cx, cy)
                                        : MatchesDirect(pictureRows, templateRows, cx, cy, rowBytes, tolerance);
            if (match) {
                // The halves are integer-divided: a 7-wide template matched at cx 10 gives x 13.
                point = {cx + w / 2, cy + h / 2};
                return true;
            }
        }
    }
    return false;
}

bool FindTemplateInRect(WindowHandle window, const Bitmap* templ, int x1, int y1, int x2, int y2, Point& point) {
    const BitmapPtr capture = CaptureRect(window, x1, y1, x2, y2);
    Point found;
    if (!FindTemplate(capture.get(), templ, found)) {
        return false;
    }
    // The found point is relative to the capture, so the rectangle's corner is added back.
    point = {found.x + x1, found.y + y1};
    return true;
}

bool FindResourceTemplate(WindowHandle window, int resourceId, int x1, int y1, int x2, int y2, Point& point) {
    const BitmapPtr templ = LoadResourceBitmap(resourceId);
    if (!templ) {
        return false;
    }
    return FindTemplateInRect(window, templ.get(), x1, y1, x2, y2, point);
}
