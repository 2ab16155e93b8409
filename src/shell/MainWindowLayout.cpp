/*
 * Turns the template tables and the screen density into pixel places and sizes for the main
 * window.
 */
#include "shell/MainWindowLayout.h"

namespace MainWindowLayout {

Rect TemplatePlace(int id) {
    for (const TemplateControl& control : kTemplateControls) {
        // The first entry with the id wins; an id not in the table falls through to an empty Rect.
        if (control.id == id) return kTemplateUnits.Place(control.units);
    }
    return {};
}

Size TemplateClientSize() {
    // 151 × 202 units become 227 × 328 pixels: 906 / 4 rounds up from 226.5, and 2626 / 8 rounds
    // down from 328.25.
    return kTemplateUnits.MapSize(kTemplateSize);
}

Rect TickerPlace(Size client) {
    // For a 227 × 328 client this gives (152, 311) to (223, 325).
    return RectAt(client.width - 75, client.height - 17, 71, 14);
}

int ScreenDensity(Size pixelsPerInch) {
    return (pixelsPerInch.width + pixelsPerInch.height) / 2;
}

int WindowDensity(int screenDensity, double devicePixelRatio) {
    // The test !(ratio > 0) also catches NaN, leaving the screen density as it is.
    if (!(devicePixelRatio > 0)) return screenDensity;
    // A hair of tolerance: 144 / 1.5 must come out 96, not 95.
    return static_cast<int>(screenDensity / devicePixelRatio + 1e-9);
}

std::optional<DensityLayout> LayoutForDensity(int density, Size skin) {
    if (density <= 96) return std::nullopt;
    // 120 dpi takes 1.18, 121 to 144 take 1.21 and anything above 144 takes 1.39. With a 227 × 328
    // skin at 120 dpi, the outer size is 233 × 387 after truncation.
    const double factor = density > 144 ? 1.39 : density > 120 ? 1.21 : 1.18;
    return DensityLayout{RectAt(8, 11, 220, 180),
                         {static_cast<int>(skin.width * 1.03), static_cast<int>(skin.height * factor)}};
}

}  // namespace MainWindowLayout
