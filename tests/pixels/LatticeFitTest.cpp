#include "pixels/LatticeFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kAppUnits = 60;  // to a page pixel

// Where a device pixel reads its page pixel when a browser draws a page pixel as 60 app units and a
// device pixel as appUnits of them, the page starting phase app units into the first device pixel.
struct AppUnitAxis {
    int appUnits;
    int phase;
    int Source(int device) const { return (device * appUnits + phase) / kAppUnits; }
    int DeviceSize(int sourceSize) const { return (sourceSize * kAppUnits - phase + appUnits - 1) / appUnits; }
    double Scale() const { return static_cast<double>(kAppUnits) / appUnits; }
};

// A page with detail everywhere but also flat parts, as a game screen has: noise with flat boxes.
Bitmap TexturedPage(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    Bitmap page(width, height, 32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) page.SetPixel(x, y, random() & 0xFFFFFF);
    }
    for (int box = 0; box < 12; ++box) {
        const int x1 = static_cast<int>(random() % static_cast<unsigned>(width - 40));
        const int y1 = static_cast<int>(random() % static_cast<unsigned>(height - 30));
        const uint32_t colour = random() & 0xFFFFFF;
        for (int y = y1; y < y1 + 30; ++y) {
            for (int x = x1; x < x1 + 40; ++x) page.SetPixel(x, y, colour);
        }
    }
    return page;
}

// The page drawn nearest neighbour onto device pixels, at (left, top) of a screen of other colour.
Bitmap Enlarge(const Bitmap& page, AppUnitAxis across, AppUnitAxis down, int left = 0, int top = 0,
               uint32_t around = 0x10121C) {
    const int w = across.DeviceSize(page.Width());
    const int h = down.DeviceSize(page.Height());
    Bitmap screen(left + w + 20, top + h + 20, 32);
    screen.Fill(around);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) screen.SetPixel(left + x, top + y, page.ColourAt(across.Source(x), down.Source(y)));
    }
    return screen;
}

std::vector<LatticeFit::ScaleRange> Exactly(double scale) {
    return {{scale, scale}};
}

TEST(LatticeFit, FindsTheRepeatedColumnsAndRowsOfAnAppUnitEnlargement) {
    const Bitmap page = TexturedPage(300, 220, 5);
    const struct {
        AppUnitAxis across;
        AppUnitAxis down;
        bool range;  // the scale given as a range around it instead of exactly
    } cases[] = {
        {{57, 0}, {57, 0}, false},   // Firefox at 150 % zoomed to 70 %
        {{57, 13}, {56, 41}, false},  // the axes at different scales and phases
        {{59, 30}, {58, 7}, false},
        {{57, 22}, {55, 3}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.across.appUnits << "/" << c.down.appUnits << (c.range ? " range" : ""));
        const int left = 8;
        const int top = 6;
        const Bitmap screen = Enlarge(page, c.across, c.down, left, top);
        // The block inside the enlarged page, off its edges.
        const Rect block{left + 3, top + 5, left + c.across.DeviceSize(page.Width()) - 4,
                         top + c.down.DeviceSize(page.Height()) - 2};
        const auto scales = [&](const AppUnitAxis& axis) {
            return c.range ? std::vector<LatticeFit::ScaleRange>{{axis.Scale() - 0.004, axis.Scale() + 0.004}}
                           : Exactly(axis.Scale());
        };
        LatticeFit fit;
        ASSERT_EQ(fit.Fit(screen, block, scales(c.across), scales(c.down)), LatticeFit::Outcome::Fitted);
        // Every device pixel of the block maps to its own page pixel.
        const int x0 = c.across.Source(block.left - left);
        const int y0 = c.down.Source(block.top - top);
        for (int x = block.left; x < block.right; ++x) {
            ASSERT_EQ(fit.SourceColumn(x), c.across.Source(x - left) - x0) << x;
        }
        for (int y = block.top; y < block.bottom; ++y) {
            ASSERT_EQ(fit.SourceRow(y), c.down.Source(y - top) - y0) << y;
        }
        for (const int x : fit.Across().repeats) EXPECT_EQ(c.across.Source(x - left), c.across.Source(x + 1 - left));
        // Read back through the fit, the block is the page at 1:1.
        const int w = fit.SourceColumn(block.right - 1) + 1;
        const int h = fit.SourceRow(block.bottom - 1) + 1;
        const Bitmap back = fit.Resample(screen, 0, 0, w, h);
        int differing = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) differing += back.ColourAt(x, y) != page.ColourAt(x0 + x, y0 + y) ? 1 : 0;
        }
        EXPECT_EQ(differing, 0);
        // A point goes back to the middle of the device pixels showing it.
        for (int source = 0; source < w; ++source) {
            const int middle = fit.MiddleColumn(source);
            EXPECT_EQ(fit.SourceColumn(middle), source);
            EXPECT_EQ(fit.SourceColumn(fit.FirstColumn(source)), source);
            EXPECT_EQ(fit.SourceColumn(fit.FirstColumn(source) - 1), source - 1);
        }
    }
}

TEST(LatticeFit, RefusesWhatDoesNotPinTheLatticeDown) {
    const Bitmap page = TexturedPage(300, 220, 9);
    const AppUnitAxis axis{57, 0};
    const Bitmap screen = Enlarge(page, axis, axis, 30, 30);
    const Rect inside{34, 34, 30 + axis.DeviceSize(300) - 4, 30 + axis.DeviceSize(220) - 4};
    Bitmap flat(400, 300, 32);
    flat.Fill(0x203040);
    // The enlarged page beside a page drawn at 1:1.
    Bitmap beside = Enlarge(page, axis, axis, 30, 30);
    const Bitmap noise = TexturedPage(30, 300, 3);
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 30; ++x) beside.SetPixel(x, y, noise.ColourAt(x, y));
    }
    const struct {
        const char* what;
        const Bitmap& picture;
        Rect block;
        std::vector<LatticeFit::ScaleRange> scales;
        LatticeFit::Outcome outcome;
    } cases[] = {
        {"flat: any line fits", flat, {10, 10, 390, 290}, Exactly(axis.Scale()), LatticeFit::Outcome::Ambiguous},
        {"flat, over a range", flat, {10, 10, 390, 290}, {{1.0, 1.1}}, LatticeFit::Outcome::Ambiguous},
        {"block reaching into a 1:1 page", beside, {10, 34, inside.right, inside.bottom}, Exactly(axis.Scale()),
         LatticeFit::Outcome::NoLine},
        {"another scale", screen, inside, Exactly(60.0 / 56), LatticeFit::Outcome::NoLine},
        {"the page at 1:1", page, {0, 0, 300, 220}, Exactly(axis.Scale()), LatticeFit::Outcome::NoLine},
        {"block outside the picture", screen, {-1, 0, 50, 50}, Exactly(axis.Scale()), LatticeFit::Outcome::NoLine},
        {"no scale", screen, inside, {}, LatticeFit::Outcome::NoLine},
        {"scale below 1:1", screen, inside, Exactly(0.95), LatticeFit::Outcome::NoLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LatticeFit fit;
        EXPECT_EQ(fit.Fit(c.picture, c.block, c.scales, c.scales), c.outcome);
        EXPECT_FALSE(fit.Fitted());
    }
}

TEST(LatticeFit, ScalesThatRepeatDifferentColumnsAreAmbiguous) {
    // Two candidate scales that both fit a page with little detail: refused rather than guessed.
    Bitmap page(300, 40, 32);
    page.Fill(0x203040);
    for (int y = 0; y < 40; ++y) page.SetPixel(150, y, 0xFFFFFF);
    const AppUnitAxis axis{57, 0};
    const Bitmap screen = Enlarge(page, axis, axis);
    const Rect block{2, 2, axis.DeviceSize(300) - 2, axis.DeviceSize(40) - 2};
    LatticeFit fit;
    EXPECT_EQ(fit.Fit(screen, block, {{60.0 / 57, 60.0 / 57}, {60.0 / 58, 60.0 / 58}}, Exactly(axis.Scale())),
              LatticeFit::Outcome::Ambiguous);
}

TEST(LatticeFit, ACoarserLatticeOnTheTrueOnesRepeatsGivesWayToIt) {
    // Every third repeat of 60/57 (each 20th row) is a repeat of 60/59 (each 60th): that lattice
    // fits too, in three phases, but explains only a third of the rows repeated.
    const Bitmap page = TexturedPage(300, 220, 13);
    const AppUnitAxis axis{57, 0};
    const Bitmap screen = Enlarge(page, axis, axis);
    const Rect block{2, 2, axis.DeviceSize(300) - 2, axis.DeviceSize(220) - 2};
    const std::vector<LatticeFit::ScaleRange> both{{60.0 / 59, 60.0 / 59}, {60.0 / 57, 60.0 / 57}};
    LatticeFit fit;
    ASSERT_EQ(fit.Fit(screen, block, both, both), LatticeFit::Outcome::Fitted);
    EXPECT_DOUBLE_EQ(fit.Across().slope, 57.0 / 60);
    EXPECT_DOUBLE_EQ(fit.Down().slope, 57.0 / 60);
    EXPECT_EQ(fit.Fit(screen, block, Exactly(60.0 / 59), Exactly(60.0 / 59)), LatticeFit::Outcome::Ambiguous);
}

TEST(LatticeFit, FlatStretchesPinTheRepeatsOnlyAtAnExactScale) {
    // A flat band down the page's right edge: the repeats in it follow from the rest of the page only
    // when the scale is known exactly; nor are repeats known past the block.
    Bitmap page = TexturedPage(300, 200, 21);
    for (int y = 0; y < 200; ++y) {
        for (int x = 250; x < 300; ++x) page.SetPixel(x, y, 0x445566);
    }
    const AppUnitAxis axis{57, 0};
    const Bitmap screen = Enlarge(page, axis, axis);
    const Rect block{2, 2, axis.DeviceSize(300) - 2, axis.DeviceSize(200) - 2};
    const Rect textured{2, 2, 240, axis.DeviceSize(200) - 2};
    const struct {
        const char* what;
        Rect block;
        std::vector<LatticeFit::ScaleRange> across;
        int margin;
        LatticeFit::Outcome outcome;
    } cases[] = {
        {"exact scale", block, Exactly(axis.Scale()), 0, LatticeFit::Outcome::Fitted},
        {"range of scales", block, {{1.04, 1.07}}, 0, LatticeFit::Outcome::Ambiguous},
        {"textured block, range", textured, {{1.04, 1.07}}, 0, LatticeFit::Outcome::Fitted},
        {"textured block, range, margin", textured, {{1.04, 1.07}}, 40, LatticeFit::Outcome::Ambiguous},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LatticeFit fit;
        EXPECT_EQ(fit.Fit(screen, c.block, c.across, Exactly(axis.Scale()), c.margin), c.outcome);
    }
}

}  // namespace
