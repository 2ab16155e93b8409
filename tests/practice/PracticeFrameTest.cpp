/*
 * These tests render frames through PracticeRenderer and read them back with the FrameReader
 * helpers, the way a pixel-reading companion would. Each screen must show only its own button
 * templates, and the game-area marker or fallback emblem must sit at the anchor. Clicks at the
 * detected round-over bar must reach the bonus screen, the board must read back as the kinds the
 * game holds, and counter digits must have the expected glyph heights and count. Screens are
 * reached through GameAtScreen with clicks only, so screen flow is tested as well.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "FrameReader.h"
#include "GameScript.h"
#include "PracticeArtSet.h"
#include "PracticeRenderer.h"

using namespace practice;
using namespace testing_frame;

namespace {

// The static means the art is generated once per process and shared by every test here.
const std::map<std::string, std::vector<uint8_t>>& Art() {
    static const auto art = GeneratePracticeArt();
    return art;
}

Picture Template(int id) {
    // at() throws if no bitmap with that id was generated, which fails the calling test.
    return DecodeBmp24(Art().at("resources/bitmaps/" + std::to_string(id) + ".bmp"));
}

bool SeenIn(const std::vector<uint32_t>& frame, Rect region, int first, int second, int tol) {
    // A region counts as showing the marker when either of its two templates is found.
    return FindTemplate(frame, region, Template(first), tol) || FindTemplate(frame, region, Template(second), tol);
}

// Inclusive bounds, as FindTemplate expects.
const Rect kWholeFrame{0, 0, kFrameWidth - 1, kFrameHeight - 1};

}  // namespace

TEST(PracticeFrame, EachScreenShowsExactlyItsOwnMarkers) {
    struct Case {
        Screen screen;
        bool side, arrow, roundOver, inPlay;
    };
    const Case cases[] = {{Screen::Start, true, false, false, false},
                          {Screen::Play, false, false, false, true},
                          {Screen::RoundOver, false, false, true, false},
                          {Screen::Bonus, false, true, false, false}};
    for (Skin skin : {Skin::Marker, Skin::Fallback}) {
        for (const Case& c : cases) {
            GameOptions o;
            o.skin = skin;
            const auto frame = PracticeRenderer::RenderFrame(GameAtScreen(c.screen, o));
            SCOPED_TRACE(static_cast<int>(c.screen));
            // Each region's template pair must appear on its own screen and on no other, for both
            // skins.
            EXPECT_EQ(SeenIn(frame, kSideButtonRegion, 173, 187, 25), c.side);
            EXPECT_EQ(SeenIn(frame, kArrowButtonRegion, 185, 186, 25), c.arrow);
            EXPECT_EQ(SeenIn(frame, kRoundOverRegion, 183, 184, 25), c.roundOver);
            // The in-play templates use tolerance 2 against 25 for the others.
            EXPECT_EQ(SeenIn(frame, kInPlayRegion, 170, 174, 2), c.inPlay);
        }
    }
}

TEST(PracticeFrame, TheGameAreaMarkerIsTheOnlyOneAndPassesBothChecks) {
    for (Screen s : {Screen::Start, Screen::Play, Screen::RoundOver, Screen::Bonus}) {
        const auto frame = PracticeRenderer::RenderFrame(GameAtScreen(s));
        const auto hit = FindTemplate(frame, kWholeFrame, Template(998), 35);
        ASSERT_TRUE(hit);
        EXPECT_EQ(*hit, (Point{kAnchorX, kAnchorY}));
        for (int id : {997, 996}) {
            const auto other = FindTemplate(frame, kWholeFrame, Template(id), 35);
            // Templates 997 and 996 may match too, but only at the same centre as 998, so the
            // anchor is never found in two places.
            EXPECT_TRUE(!other || *other == (Point{kAnchorX, kAnchorY})) << id;
        }
        const Rect dark{kAnchorX + 35, kAnchorY - 8, kAnchorX + 140, kAnchorY + 10};
        // At least 50 pixels within 5 of 0x212121 must appear in the band right of the anchor.
        EXPECT_GE(CountColour(frame, dark, 0x212121, 5), 50);
        // At least 10 pixels within 35 of 0xFF9600 must appear in the small box below and right of
        // the anchor.
        EXPECT_GE(CountColour(frame, {kAnchorX + 20, kAnchorY + 12, kAnchorX + 30, kAnchorY + 28}, 0xFF9600, 35), 10);
    }
}

TEST(PracticeFrame, TheFallbackSkinShowsTheGreyEmblemInsteadOfTheMarker) {
    GameOptions o;
    o.skin = Skin::Fallback;
    for (Screen s : {Screen::Start, Screen::Play, Screen::RoundOver, Screen::Bonus}) {
        const auto frame = PracticeRenderer::RenderFrame(GameAtScreen(s, o));
        for (int id : {998, 997, 996}) EXPECT_FALSE(FindTemplate(frame, kWholeFrame, Template(id), 35)) << id;
        // The grey emblem, template 157, has to be found within a tolerance of 7 and centred on
        // the anchor.
        const auto hit = FindTemplate(frame, kWholeFrame, Template(157), 7);
        ASSERT_TRUE(hit);
        EXPECT_EQ(*hit, (Point{kAnchorX, kAnchorY}));
    }
}

TEST(PracticeFrame, RoundOverBarSitsAtTheLeftOfThePlayAgainButton) {
    const auto frame = PracticeRenderer::RenderFrame(GameAtScreen(Screen::RoundOver));
    const auto bar = FindTemplate(frame, kRoundOverRegion, Template(183), 25);
    ASSERT_TRUE(bar);
    // The rectangle runs from 5 left to 78 right and from 9 above to 11 below the bar's reported
    // centre.
    const Rect narrowed{bar->x - 5, bar->y - 9, bar->x + 78, bar->y + 11};
    PracticeGame game = GameAtScreen(Screen::RoundOver);
    for (const auto& [x, y] : {std::pair{narrowed.x1, narrowed.y1}, std::pair{narrowed.x2, narrowed.y2}}) {
        EXPECT_TRUE(kPlayAgainButton.Contains(x, y));
        // Each click works on a copy, so both corners are tried from the round-over screen.
        PracticeGame g = game;
        g.Click(x, y);
        EXPECT_EQ(g.GetScreen(), Screen::Bonus);
    }
}

TEST(PracticeFrame, EveryPieceReadsAsTheKindTheGameHolds) {
    int shiftedBoards = 0, plainBoards = 0, launchers = 0;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        GameOptions o;
        o.seed = seed;
        o.kinds = 8;
        o.startRows = 6;
        o.shotsPerDrop = 3;
        PracticeGame game = GameAtScreen(Screen::Play, o);
        for (int k = 0; k < 12 && game.GetScreen() == Screen::Play; ++k) {
            // The shot's x walks the playfield width, varying with seed and shot; seed 1, shot 0
            // aims 89 pixels right of x1.
            game.Click(kPlayfield.x1 + static_cast<int>((seed * 89 + k * 47) % kPlayfield.Width()),
                       kPlayfield.y1 + 150);
            game.Advance(2000);
            // Boards are compared only while play continues and pieces remain.
            if (game.GetScreen() != Screen::Play || game.PieceCount() == 0) continue;
            const BoardReading read = ReadBoard(PracticeRenderer::RenderFrame(game));
            for (int i = 0; i < kRows; ++i)
                for (int j = 0; j < kColumns; ++j)
                    ASSERT_EQ(read.kinds[i][j], game.Kind(i, j)) << "seed " << seed << " row " << i << " column " << j;
            ASSERT_EQ(read.launcher, game.LauncherKind());
            (game.EvenRowsShifted() ? shiftedBoards : plainBoards)++;
            launchers += read.launcher != 0;
        }
    }
    EXPECT_GT(shiftedBoards, 0);
    EXPECT_GT(plainBoards, 0);
    EXPECT_GT(launchers, 0);
}

TEST(PracticeFrame, CounterDigitsPrintInTheirFaceOnWhite) {
    struct Case {
        const char* name;
        CounterFace face;
        int minRows, maxRows;
    };
    // The row ranges match the glyph heights above: score digits are 11 tall, token digits 14 or
    // 15.
    const Case cases[] = {{"score", CounterFace::Score, 11, 11}, {"tokens", CounterFace::Tokens, 14, 15}};
    for (const Case& c : cases) {
        GameOptions o;
        o.counter = c.face;
        const PracticeGame game = GameAtScreen(Screen::RoundOver, o);
        const auto frame = PracticeRenderer::RenderFrame(game);
        int glyphs = 0;
        int column = kCountersRect.x1;
        while (column <= kCountersRect.x2) {
            // Only the exact ink colour 0x12486A counts; there is no tolerance.
            auto inkAt = [&](int x, int y) { return frame[static_cast<std::size_t>(y) * kFrameWidth + x] == 0x12486A; };
            auto columnInk = [&](int x) {
                for (int y = kCountersRect.y1; y <= kCountersRect.y2; ++y)
                    if (inkAt(x, y)) return true;
                return false;
            };
            if (!columnInk(column)) {
                ++column;
                continue;
            }
            // Every run of adjacent inked columns is counted as one glyph, because digits have no
            // blank column inside.
            int end = column;
            while (end <= kCountersRect.x2 && columnInk(end)) ++end;
            int top = kCountersRect.y2, bottom = kCountersRect.y1;
            for (int x = column; x < end; ++x)
                for (int y = kCountersRect.y1; y < kCountersRect.y2; ++y)
                    if (inkAt(x, y)) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            EXPECT_GE(bottom - top + 1, c.minRows) << c.name;
            EXPECT_LE(bottom - top + 1, c.maxRows) << c.name;
            ++glyphs;
            column = end;
        }
        int value = game.CounterValue(), digits = 0;
        // The do-while counts 0 as one digit, matching a lone printed zero.
        do {
            ++digits;
            value /= 10;
        } while (value > 0);
        EXPECT_EQ(glyphs, digits) << c.name;
        for (int y = kCountersRect.y1; y <= kCountersRect.y2; ++y)
            for (int x = kCountersRect.x1; x <= kCountersRect.x2; ++x) {
                const uint32_t p = frame[static_cast<std::size_t>(y) * kFrameWidth + x];
                // Every pixel in the counter area must be plain white or exact ink, with no
                // blended edges.
                ASSERT_TRUE(p == 0xFFFFFF || p == 0x12486A) << c.name << " at " << x << "," << y;
            }
    }
}
