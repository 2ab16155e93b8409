/*
 * Tests the layout arithmetic of the main window: the template's controls in pixels, the start-up
 * places of the ticker and the buttons, the outer size chosen for a screen density, the density
 * left after the toolkit's own scaling, and the collapse shift.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/MainWindowLayout.h"

using namespace MainWindowLayout;

// Template 102 mapped with the base units of 8-point MS Sans Serif fills the 227 × 328 skin.
TEST(MainWindowLayout, TemplateMapsOntoTheSkin) {
    EXPECT_EQ(TemplateClientSize(), (Size{227, 328}));
    struct Case {
        int id;
        Rect pixels;
    };
    const Case cases[] = {
        {Cmd::kShowHint, RectAt(8, 239, 105, 36)},
        {Cmd::kAutoPlay, RectAt(114, 239, 105, 36)},
        {Cmd::kPlayHint, RectAt(8, 273, 105, 36)},
        {Cmd::kCollapse, RectAt(114, 273, 105, 36)},
        {Ctl::kDisplay, RectAt(8, 11, 212, 177)},
        {Ctl::kTickerPlace, RectAt(123, 236, 56, 13)},
        {4242, Rect{}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TemplatePlace(c.id), c.pixels) << c.id;
    }
}

TEST(MainWindowLayout, StartUpPlacesFollowTheClientArea) {
    // The ticker place keeps 75 and 17 pixels from the right and bottom edges: 227 - 75 = 152 and
    // 328 - 17 = 311, or 158 and 370 for 233 x 387.
    EXPECT_EQ(TickerPlace({227, 328}), RectAt(152, 311, 71, 14));
    EXPECT_EQ(TickerPlace({233, 387}), RectAt(158, 370, 71, 14));
    // The buttons sit side by side in two rows, flush with the skin's button area.
    EXPECT_EQ(kButtonPlaces[0].rect, RectAt(6, 235, 107, 32));
    for (const ControlPlace& place : kButtonPlaces) {
        EXPECT_EQ(place.rect.Width(), 107);
        EXPECT_EQ(place.rect.Height(), 32);
    }
}

TEST(MainWindowLayout, ScreenDensityChoosesTheWindowSize) {
    struct Case {
        const char* name;
        Size dpi;
        std::optional<Size> outer;
    };
    const Case cases[] = {
        {"96 keeps the template", {96, 96}, std::nullopt},
        {"below 96 too", {72, 72}, std::nullopt},
        {"97", {97, 97}, Size{233, 387}},
        {"120", {120, 120}, Size{233, 387}},
        {"uneven, averaging 120", {144, 97}, Size{233, 387}},
        {"121", {121, 121}, Size{233, 396}},
        {"144", {144, 144}, Size{233, 396}},
        {"145", {145, 145}, Size{233, 455}},
        {"192", {192, 192}, Size{233, 455}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout = LayoutForDensity(ScreenDensity(c.dpi), {227, 328});
        ASSERT_EQ(layout.has_value(), c.outer.has_value());
        if (layout) {
            EXPECT_EQ(layout->outer, *c.outer);
            EXPECT_EQ(layout->display, RectAt(8, 11, 220, 180));
        }
    }
}

TEST(MainWindowLayout, ToolkitScalingCountsOnceInTheDensity) {
    struct Case {
        int dpi;
        double ratio;
        int left;
    };
    const Case cases[] = {
        {144, 1.0, 144},                                  // nothing scaled: the whole density is the window's
        {120, 1.25, 96}, {144, 1.5, 96}, {192, 2.0, 96},  // the toolkit scales for all of it
        {192, 1.5, 128},                                  // for part of it
        {96, 2.0, 48},                                    // a scale asked for on an ordinary screen
        {144, 0.0, 144},                                  // no ratio known
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dpi) + " at " + std::to_string(c.ratio));
        // The density left is dpi divided by the ratio, for example 192 / 1.5 = 128; a ratio of 0
        // leaves the dpi unchanged.
        EXPECT_EQ(WindowDensity(c.dpi, c.ratio), c.left);
    }
}

TEST(MainWindowLayout, CollapseAndExpandShiftByTheSameAmount) {
    // Collapsing moves a control up 232 pixels and expanding moves it down the same amount, so the
    // round trip returns each button to where it was.
    EXPECT_EQ(CollapseShift(true), -232);
    EXPECT_EQ(CollapseShift(false), 232);
    EXPECT_EQ(Moved(Moved(kButtonPlaces[3].rect, 0, CollapseShift(true)), 0, CollapseShift(false)),
              kButtonPlaces[3].rect);
}
