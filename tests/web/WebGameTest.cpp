/*
 * Checks the browser-side WebGame wrapper against the practice core. Its RGBA buffer must match
 * PracticeRenderer's frame byte for byte, and it must ask for a repaint only after input or while
 * a shot is in flight. MakeOptions must map the page's integer choices onto GameOptions, falling
 * back to defaults for values it does not accept.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "PracticeLayout.h"
#include "PracticeRenderer.h"
#include "WebGame.h"

using practice::CounterFace;
using practice::Skin;

TEST(WebGame, RgbaBytesAreTheRenderersPixelsWithFullAlpha) {
    WebGame web(WebGame::MakeOptions(7, 0, 0, 0));
    // The click on the side button makes the screen change, so the compared frame is not just the
    // first one drawn.
    web.Click(practice::kSideButtonRegion.x1 + 5, practice::kSideButtonRegion.y1 + 5);
    const std::vector<uint32_t> frame = practice::PracticeRenderer::RenderFrame(web.Game());
    const uint8_t* rgba = web.RenderRgba();
    for (std::size_t i = 0; i < frame.size(); ++i) {
        // Each 32-bit pixel gives red from bits 16–23, green from 8–15 and blue from 0–7, and
        // alpha is always 255; 0x123456 becomes the bytes 12 34 56 FF.
        const uint8_t expected[4] = {static_cast<uint8_t>(frame[i] >> 16), static_cast<uint8_t>(frame[i] >> 8),
                                     static_cast<uint8_t>(frame[i]), 255};
        ASSERT_EQ(std::memcmp(rgba + 4 * i, expected, 4), 0)
            << "pixel " << i % practice::kFrameWidth << "," << i / practice::kFrameWidth;
    }
}

TEST(WebGame, RendersOnlyAfterInputOrWhileSomethingMoves) {
    WebGame web(WebGame::MakeOptions(3, 0, 0, 0));
    EXPECT_TRUE(web.NeedsRender()) << "the first frame";
    web.RenderRgba();
    web.Advance(16);
    EXPECT_FALSE(web.NeedsRender()) << "a still start screen";
    web.Click(practice::kSideButtonRegion.x1 + 5, practice::kSideButtonRegion.y1 + 5);
    EXPECT_TRUE(web.NeedsRender());
    web.RenderRgba();
    web.Click(practice::kLauncherX, practice::kPlayfield.y1 + 10);
    web.RenderRgba();
    int frames = 0;
    // 400 steps of 16 ms give the shot 6.4 s of game time to land; frames counts only the steps
    // that asked for a repaint.
    for (int i = 0; i < 400; ++i) {
        web.Advance(16);
        if (web.NeedsRender()) {
            ++frames;
            web.RenderRgba();
        }
    }
    EXPECT_GT(frames, 5) << "the shot's flight is drawn";
    EXPECT_FALSE(web.NeedsRender());
    EXPECT_EQ(web.Game().Shots(), 1);
    web.Advance(16);
    EXPECT_FALSE(web.NeedsRender()) << "once everything has landed";
}

TEST(WebGame, OptionsFromThePageFallBackToDefaultsWhenOutOfRange) {
    struct Case {
        const char* name;
        int counter, skin, shotsPerDrop;
        CounterFace wantCounter;
        Skin wantSkin;
        int wantShotsPerDrop;
    };
    const practice::GameOptions defaults;
    // Counter 7 and skin −1 are unknown faces, and 100 and −4 shots are out of range, so each
    // falls back to its default; 5 and 3 shots are kept.
    const Case cases[] = {
        {"defaults", 0, 0, 0, CounterFace::Score, Skin::Marker, defaults.shotsPerDrop},
        {"tokens and fallback", 1, 1, 5, CounterFace::Tokens, Skin::Fallback, 5},
        {"unknown faces", 7, -1, 3, CounterFace::Score, Skin::Marker, 3},
        {"too many shots", 0, 0, 100, CounterFace::Score, Skin::Marker, defaults.shotsPerDrop},
        {"negative shots", 0, 0, -4, CounterFace::Score, Skin::Marker, defaults.shotsPerDrop},
    };
    for (const Case& c : cases) {
        const practice::GameOptions o = WebGame::MakeOptions(42, c.counter, c.skin, c.shotsPerDrop);
        EXPECT_EQ(o.seed, 42u) << c.name;
        EXPECT_EQ(o.counter, c.wantCounter) << c.name;
        EXPECT_EQ(o.skin, c.wantSkin) << c.name;
        EXPECT_EQ(o.shotsPerDrop, c.wantShotsPerDrop) << c.name;
    }
}
