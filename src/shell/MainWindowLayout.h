#pragma once

#include <array>
#include <optional>

#include "platform/Platform.h"
#include "shell/CommandIds.h"
#include "shell/DialogUnits.h"
#include "shell/Geometry.h"
#include "shell/MessageIds.h"

// Where the main window and its controls go: dialog template 102 in dialog units, the pixel places
// of the start-up layout, the screen-density adjustment and the collapse shift. Every shell places
// its controls from here, so the window looks the same on each.
namespace MainWindowLayout {

inline constexpr int kDialogId = 102;
inline constexpr int kSkinId = 156;
inline constexpr int kIconId = 128;
inline constexpr int kTestPlayIconId = 133;
inline constexpr int kBrowseIconId = 134;
inline constexpr const char* kTitle = "Vexlo Wenzo 1.0 - Kelu version";
inline constexpr const char* kWindowClass = "Wenzo";

// Rows of the skin skipped while collapsed, and how far the window shrinks.
inline constexpr int kCollapseOffset = 232;

struct TemplateControl {
    int id;
    const char* text;
    Rect units;
};

// Dialog template 102, in dialog units.
inline constexpr Size kTemplateSize{151, 202};
inline constexpr std::array<TemplateControl, 6> kTemplateControls{{
    {Cmd::kShowHint, "Show Hint", RectAt(5, 147, 70, 22)},
    {Cmd::kAutoPlay, "AutoPlay", RectAt(76, 147, 70, 22)},
    {Cmd::kPlayHint, "Play Hint", RectAt(5, 168, 70, 22)},
    {Cmd::kCollapse, "Collapse", RectAt(76, 168, 70, 22)},
    {Ctl::kDisplay, "", RectAt(5, 7, 141, 109)},
    {Ctl::kTickerPlace, "", RectAt(82, 145, 37, 8)},
}};

// No substitute face has the metrics of 8-point MS Sans Serif, and measured ones would make the
// window miss its 227 × 328 skin: the template is mapped with that font's base units, 6 × 13.
inline constexpr DialogUnits kTemplateUnits{};

// A control's place from the template in pixels, each value rounded once; empty for an unknown id.
Rect TemplatePlace(int id);
// The client area the template gives: 227 × 328 pixels, the skin's size.
Size TemplateClientSize();

struct ControlPlace {
    int id;
    Rect rect;
};

// The four buttons' pixel places that start-up gives them, in client coordinates.
inline constexpr std::array<ControlPlace, 4> kButtonPlaces{{
    {Cmd::kShowHint, RectAt(6, 235, 107, 32)},
    {Cmd::kPlayHint, RectAt(6, 269, 107, 32)},
    {Cmd::kAutoPlay, RectAt(114, 235, 107, 32)},
    {Cmd::kCollapse, RectAt(114, 269, 107, 32)},
}};

// The news strip's placeholder at the bottom right of a client area of this size.
Rect TickerPlace(Size client);

// One figure for the screen's pixels per inch: the mean of both directions, truncated.
int ScreenDensity(Size pixelsPerInch);
// The density left for the window to adjust to where its toolkit already scales it by this many
// device pixels a pixel (at 1.5 on a 144-dpi screen nothing is left to do); truncated.
int WindowDensity(int screenDensity, double devicePixelRatio);

struct DensityLayout {
    Rect display;  // the board picture, client coordinates
    Size outer;    // the window's outer size, frame included
};

// Above 96 pixels per inch the board picture grows and the window takes an outer size from the
// skin's; at 96 or less the template stays as it is (no value).
std::optional<DensityLayout> LayoutForDensity(int density, Size skin);

// How far collapsing (or expanding) moves the buttons and changes the window's height.
constexpr int CollapseShift(bool collapsing) {
    return collapsing ? -kCollapseOffset : kCollapseOffset;
}

}  // namespace MainWindowLayout
