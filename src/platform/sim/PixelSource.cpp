/*
 * Builds pixel-painting callbacks for simulated windows and copies one bitmap onto another with
 * clipping, masking off the top byte of every written colour.
 */
#include "platform/sim/PixelSource.h"

#include <algorithm>
#include <memory>

PixelSource SolidPixels(uint32_t rgb) {
    return [rgb](Bitmap& canvas) { canvas.Fill(rgb & 0x00FFFFFFu); };
}

PixelSource PicturePixels(Bitmap picture) {
    // Every copy of the returned function shares one picture through this pointer instead of
    // carrying its own bitmap.
    auto shared = std::make_shared<const Bitmap>(std::move(picture));
    return [shared](Bitmap& canvas) { DrawPicture(canvas, *shared, 0, 0); };
}

void DrawPicture(Bitmap& target, const Bitmap& picture, int x, int y) {
    const int x0 = std::max(0, x);
    const int y0 = std::max(0, y);
    const int x1 = std::min(target.Width(), x + picture.Width());
    const int y1 = std::min(target.Height(), y + picture.Height());
    // Without a palette on either side, rows are read directly; otherwise each pixel is looked up
    // through ColourAt.
    const bool direct = !picture.IsPaletted() && !target.IsPaletted();
    for (int ty = y0; ty < y1; ++ty) {
        uint32_t* out = target.Row(ty);
        if (direct) {
            const uint32_t* in = picture.Row(ty - y);
            for (int tx = x0; tx < x1; ++tx) {
                out[tx] = in[tx - x] & 0x00FFFFFFu;
            }
        } else {
            for (int tx = x0; tx < x1; ++tx) {
                out[tx] = picture.ColourAt(tx - x, ty - y);
            }
        }
    }
}
