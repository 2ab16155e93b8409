/*
 * Produces bitmaps of window or screen rectangles, either captured live through the platform or
 * cut from the cached WindowSnapshot. CaptureRect routes each read. Desktop reads go to
 * CaptureFromWindowDC. Partial snapshots shift the rectangle by WindowSnapshotOrigin and test it
 * with SnapshotHolds, falling back to a live capture. Full snapshots are cropped directly.
 * InclusiveExtent and Acceptable size every request before any bitmap is made.
 */
#include "pixels/Capture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

BitmapPtr WindowSnapshot;
Point WindowSnapshotOrigin;
bool WindowSnapshotPartial = false;
std::vector<Rect> WindowSnapshotParts;

namespace {

// Size of an inclusive span, or 0 when it is empty or absurdly large.
int InclusiveExtent(int from, int to) {
    // The arithmetic is 64-bit so that spans like INT_MIN to INT_MAX cannot overflow. For example,
    // (10, 19) gives 10, and (5, 4) gives 0.
    const int64_t extent = static_cast<int64_t>(to) - from + 1;
    return extent <= 0 || extent > (1 << 16) ? 0 : static_cast<int>(extent);
}

// Captures and crops beyond this many pixels are refused rather than attempted.
constexpr int64_t kMaxPixels = int64_t{1} << 26;

bool Acceptable(int width, int height) {
    return width > 0 && height > 0 && static_cast<int64_t>(width) * height <= kMaxPixels;
}

}  // namespace

// The bounds are 64-bit because callers subtract the snapshot origin first.
bool SnapshotHolds(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    const Bitmap* snapshot = WindowSnapshot.get();
    if (!snapshot || left < 0 || top < 0 || left > right || top > bottom || right >= snapshot->Width() ||
        bottom >= snapshot->Height()) {
        return false;
    }
    if (WindowSnapshotParts.empty()) {
        return true;
    }
    // Parts have exclusive right and bottom edges, hence the strict comparisons. The rectangle
    // must fit inside a single part; spreading over two parts is refused.
    return std::any_of(WindowSnapshotParts.begin(), WindowSnapshotParts.end(), [&](const Rect& part) {
        return left >= part.left && top >= part.top && right < part.right && bottom < part.bottom;
    });
}

Size BitmapSize(const Bitmap* bitmap) {
    if (!bitmap) {
        return {};
    }
    return {bitmap->Width(), bitmap->Height()};
}

BitmapPtr CaptureFromWindowDC(WindowHandle window, int x1, int y1, int x2, int y2, bool* success) {
    if (success) {
        *success = false;
    }
    const int width = InclusiveExtent(x1, x2);
    const int height = InclusiveExtent(y1, y2);
    if (!Acceptable(width, height)) {
        return nullptr;
    }
    Platform& platform = CurrentPlatform();
    Rect frame;
    // A window whose rectangle cannot be read gives a black bitmap of the requested size, and
    // success stays false.
    if (window != platform.DesktopWindow() && !platform.WindowRect(window, frame)) {
        return std::make_unique<Bitmap>(width, height, 32);
    }
    const int64_t left = static_cast<int64_t>(frame.left) + x1;
    const int64_t top = static_cast<int64_t>(frame.top) + y1;
    // Keeping the corner within half the int range means adding a width or height of at most 65536
    // cannot overflow.
    if (left < INT32_MIN / 2 || left > INT32_MAX / 2 || top < INT32_MIN / 2 || top > INT32_MAX / 2) {
        return std::make_unique<Bitmap>(width, height, 32);
    }
    const Rect screen{static_cast<int>(left), static_cast<int>(top), static_cast<int>(left) + width,
                      static_cast<int>(top) + height};
    auto bitmap = std::make_unique<Bitmap>(platform.CaptureScreen(screen));
    // A capture of any other size, for instance one clipped by the screen, is replaced by black of
    // the requested size.
    if (bitmap->Width() != width || bitmap->Height() != height) {
        return std::make_unique<Bitmap>(width, height, 32);
    }
    if (success) {
        *success = true;
    }
    return bitmap;
}

BitmapPtr CropBitmap(const Bitmap* source, int x1, int y1, int x2, int y2) {
    const int width = InclusiveExtent(x1, x2);
    const int height = InclusiveExtent(y1, y2);
    if (!source || !Acceptable(width, height)) {
        return nullptr;
    }
    // For example, a 100-pixel-wide source with x1 = -5 and x2 = 4 gives width 10, fromX 0 and toX
    // 5. Five pixels are copied into crop columns 5 to 9, and columns 0 to 4 stay 0.
    const int64_t fromX = std::max<int64_t>(x1, 0);
    const int64_t toX = std::min<int64_t>(static_cast<int64_t>(x1) + width, source->Width());
    const int64_t fromY = std::max<int64_t>(y1, 0);
    const int64_t toY = std::min<int64_t>(static_cast<int64_t>(y1) + height, source->Height());
    // Only a crop reaching beyond the source needs clearing first: the copy fills any other.
    const bool inside = fromX == x1 && fromY == y1 && toX - fromX == width && toY - fromY == height;
    auto crop = std::make_unique<Bitmap>(inside ? Bitmap::ForOverwrite(width, height, source->BitsPerPixel())
                                                : Bitmap(width, height, source->BitsPerPixel()));
    if (source->IsPaletted()) {
        crop->Palette() = source->Palette();
    }
    // A crop lying wholly outside the source returns all zeros, still carrying the palette.
    if (fromX >= toX || fromY >= toY) {
        return crop;
    }
    // Every pixel takes one uint32_t in a row, whatever the depth, so the copy size is independent
    // of BitsPerPixel.
    const size_t bytes = static_cast<size_t>(toX - fromX) * sizeof(uint32_t);
    for (int64_t y = fromY; y < toY; ++y) {
        std::memcpy(crop->Row(static_cast<int>(y - y1)) + (fromX - x1), source->Row(static_cast<int>(y)) + fromX,
                    bytes);
    }
    return crop;
}

BitmapPtr CaptureRect(WindowHandle window, int x1, int y1, int x2, int y2) {
    if (window == CurrentPlatform().DesktopWindow()) {
        return CaptureFromWindowDC(window, x1, y1, x2, y2);
    }
    if (WindowSnapshotPartial) {
        // A partial snapshot starts at WindowSnapshotOrigin, so window coordinates are shifted
        // into its own pixel coordinates.
        const int64_t left = int64_t{x1} - WindowSnapshotOrigin.x;
        const int64_t top = int64_t{y1} - WindowSnapshotOrigin.y;
        const int64_t right = int64_t{x2} - WindowSnapshotOrigin.x;
        const int64_t bottom = int64_t{y2} - WindowSnapshotOrigin.y;
        if (SnapshotHolds(left, top, right, bottom)) {
            return CropBitmap(WindowSnapshot.get(), static_cast<int>(left), static_cast<int>(top),
                              static_cast<int>(right), static_cast<int>(bottom));
        }
        return CaptureFromWindowDC(window, x1, y1, x2, y2);
    }
    // A full snapshot's pixel coordinates are window coordinates, so no origin is applied.
    return CropBitmap(WindowSnapshot.get(), x1, y1, x2, y2);
}
