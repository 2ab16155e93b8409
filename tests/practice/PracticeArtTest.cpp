/*
 * These tests cover the generated practice art and what the renderer draws with it. The generated
 * files must match the committed ones byte for byte. Marker and bar templates must keep exact
 * pixels, and cut templates their sizes and colour shares. Digit glyphs must keep sizes that other
 * code depends on. The tests also write a PNG screenshot of each screen and check that every
 * sprite variant's signature classifies back to its own kind.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "Checksum.h"
#include "FrameReader.h"
#include "GameScript.h"
#include "ImageFiles.h"
#include "PieceSignatures.h"
#include "PracticeArt.h"
#include "PracticeArtSet.h"
#include "PracticeRenderer.h"

using namespace practice;
using namespace testing_frame;

namespace {

// Reads the whole file as bytes; a file that cannot be opened yields an empty vector, which then
// fails the comparisons below.
std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Packs channels into the same 0xRRGGBB form that Picture::At returns.
uint32_t Rgb(int r, int g, int b) {
    return static_cast<uint32_t>(r << 16 | g << 8 | b);
}

}  // namespace

TEST(PracticeArt, RegeneratesTheCommittedFilesByteForByte) {
    const char* env = std::getenv("WENZO_SOURCE_DIR");
    // A source directory given through the environment wins over the one compiled in.
    const char* source = env != nullptr ? env : WENZO_PRACTICE_SOURCE_DIR;
    // The process id keeps concurrent test runs from writing into the same temporary folder.
    const auto tmp = std::filesystem::temp_directory_path() / ("wenzo-practice-art-" + std::to_string(::getpid()));
    for (const auto& [path, bytes] : GeneratePracticeArt()) ASSERT_TRUE(WriteFileBytes((tmp / path).string(), bytes));
    for (const auto& [path, bytes] : GeneratePracticeArt())
        EXPECT_EQ(ReadFile(tmp / path), ReadFile(std::filesystem::path(source) / path)) << path;
    std::filesystem::remove_all(tmp);
}

TEST(PracticeArt, MarkerAndBarTemplatesHoldTheirExactPixels) {
    const Picture m = MarkerPicture(998);
    ASSERT_EQ(m.width, 7);
    ASSERT_EQ(m.height, 23);
    EXPECT_EQ(m.At(0, 0), Rgb(238, 145, 12));
    EXPECT_EQ(m.At(1, 22), Rgb(238, 145, 12));
    EXPECT_EQ(m.At(2, 0), Rgb(250, 221, 2));
    EXPECT_EQ(m.At(6, 11), Rgb(241, 208, 1));
    EXPECT_EQ(m.At(4, 22), Rgb(231, 195, 0));
    const Picture m7 = MarkerPicture(997);
    // Width and height are packed as width·100 + height, so 625 means 6 wide and 25 tall.
    EXPECT_EQ(m7.width * 100 + m7.height, 625);
    EXPECT_EQ(m7.At(1, 0), Rgb(255, 150, 0));
    EXPECT_EQ(m7.At(5, 24), Rgb(242, 225, 78));
    const Picture m6 = MarkerPicture(996);
    EXPECT_EQ(m6.width * 100 + m6.height, 725);
    EXPECT_EQ(m6.At(6, 3), Rgb(254, 226, 2));
    const Picture bar = BarPicture(183);
    // 1227 means the bar is 12 wide and 27 tall.
    ASSERT_EQ(bar.width * 100 + bar.height, 1227);
    EXPECT_EQ(bar.At(0, 1), Rgb(255, 150, 0));
    EXPECT_EQ(bar.At(11, 26), Rgb(255, 150, 0));
    EXPECT_EQ(bar.At(5, 2), Rgb(252, 224, 1));
    EXPECT_EQ(bar.At(5, 24), Rgb(230, 193, 0));
    EXPECT_EQ(BarPicture(184).At(3, 13), Rgb(254, 226, 2));
}

TEST(PracticeArt, CutTemplatesHaveTheirSizesAndColours) {
    const auto art = GeneratePracticeArt();
    struct Case {
        int id, width, height;
        uint32_t colour;
        // minShare is compared as near·100 ≥ minShare·pixels to avoid integer division. The 27×27
        // template 170 has 729 pixels and needs at least 365 near its colour to reach 50%.
        int tol, minShare;  // percent of pixels near the colour
    };
    const Case cases[] = {{170, 27, 27, Rgb(73, 54, 100), 2, 50},  {174, 16, 11, Rgb(31, 54, 67), 6, 100},
                          {173, 16, 14, Rgb(50, 67, 180), 25, 20}, {187, 16, 14, Rgb(159, 254, 255), 25, 20},
                          {185, 14, 11, 0x000000, 0, 15},          {186, 14, 11, 0x000000, 0, 15},
                          {157, 18, 18, Rgb(182, 194, 190), 0, 40}};
    for (const Case& c : cases) {
        const Picture p = DecodeBmp24(art.at("resources/bitmaps/" + std::to_string(c.id) + ".bmp"));
        ASSERT_EQ(p.width, c.width) << c.id;
        ASSERT_EQ(p.height, c.height) << c.id;
        int near = 0;
        for (uint32_t px : p.pixels) near += Near(px, c.colour, c.tol);
        EXPECT_GE(near * 100, c.minShare * static_cast<int>(p.pixels.size())) << c.id;
    }
}

TEST(PracticeArt, TokenTwoIsDrawnStrokeForStroke) {
    const Glyph g = DigitGlyph(DigitFace::Tokens, 2);
    ASSERT_EQ(g.width, 9);
    ASSERT_EQ(g.height, 14);
    // Each row lists alternating blank and ink run lengths across the 9 columns plus one blank
    // column on each side, so every row sums to 11; the first row {3, 5, 3} is 1+2 blank, 5 ink,
    // 2+1 blank.
    const std::vector<std::vector<int>> runs = {{3, 5, 3}, {2, 1, 5, 1, 2}, {8, 2, 1}, {9, 1, 1}, {9, 1, 1},
                                                {8, 1, 2}, {8, 1, 2},       {7, 1, 3}, {6, 1, 4}, {5, 1, 5},
                                                {4, 1, 6}, {3, 1, 7},       {1, 1, 9}, {1, 9, 1}};
    for (int y = 0; y < 14; ++y) {
        std::vector<int> row;
        bool ink = false;
        // The run starts at 1 to count the blank margin left of column 0.
        int run = 1;  // the blank column on the left
        for (int x = 0; x <= 9; ++x) {
            const bool here = x < 9 && g.Ink(x, y);
            if (x < 9 && here == ink) {
                ++run;
                continue;
            }
            // Past the last column, a trailing blank run absorbs the right margin. After a
            // trailing ink run, the margin is pushed as its own run of 1 at the push below.
            if (x == 9 && !ink) {
                row.push_back(run + 1);
                break;
            }
            row.push_back(run);
            run = 1;
            ink = here;
            if (x == 9) row.push_back(1);
        }
        EXPECT_EQ(row, runs[y]) << "row " << y + 1;
    }
}

TEST(PracticeArt, DigitFacesHaveTheRecognisersSizes) {
    struct Case {
        DigitFace face;
        int digit, height, widthWithBlanks;
    };
    const Case cases[] = {
        {DigitFace::Tokens, 0, 15, 13},    {DigitFace::Tokens, 1, 14, 4},      {DigitFace::Tokens, 7, 15, 11},
        {DigitFace::ScoreLarge, 1, 16, 6}, {DigitFace::ScoreLarge, 8, 17, 11}, {DigitFace::ScoreSmall, 0, 11, 8},
        {DigitFace::ScoreSmall, 1, 11, 6}, {DigitFace::Caption, 4, 13, 10},    {DigitFace::Caption, 1, 12, 6}};
    for (const Case& c : cases) {
        const Glyph g = DigitGlyph(c.face, c.digit);
        EXPECT_EQ(g.height, c.height) << c.digit;
        // widthWithBlanks counts one blank column on each side of the glyph, hence width + 2.
        EXPECT_EQ(g.width + 2, c.widthWithBlanks) << c.digit;
        for (int y : {0, g.height - 1}) {
            bool any = false;
            for (int x = 0; x < g.width; ++x) any = any || g.Ink(x, y);
            EXPECT_TRUE(any) << "digit " << c.digit << " fills its top and bottom rows";
        }
        // Requiring ink in every column means a blank column between glyphs always marks a
        // boundary between digits, which the counter test relies on.
        for (int x = 0; x < g.width; ++x) {
            bool any = false;
            for (int y = 0; y < g.height; ++y) any = any || g.Ink(x, y);
            EXPECT_TRUE(any) << "digit " << c.digit << " has no blank column inside";
        }
    }
}

TEST(PracticeArt, WritesScreenshotsOfEveryScreen) {
    // The build tree: the test runs in its own binary folder when the variable is not passed on.
    const char* binary = std::getenv("WENZO_BINARY_DIR");
    // Without the variable, screenshots go to the current directory's practice-screens folder.
    const std::filesystem::path dir =
        (binary != nullptr ? std::filesystem::path(binary) : std::filesystem::current_path()) / "practice-screens";
    struct Shot {
        const char* name;
        Screen screen;
        Skin skin;
    };
    const Shot shots[] = {{"start", Screen::Start, Skin::Marker},
                          {"play", Screen::Play, Skin::Marker},
                          {"round-over", Screen::RoundOver, Skin::Marker},
                          {"bonus", Screen::Bonus, Skin::Marker},
                          {"fallback-start", Screen::Start, Skin::Fallback},
                          {"fallback-play", Screen::Play, Skin::Fallback}};
    for (const Shot& s : shots) {
        GameOptions o;
        o.skin = s.skin;
        PracticeGame game = GameAtScreen(s.screen, o);
        // On the play screen, six shots 50 pixels apart, each followed by Advance(1000), put
        // pieces in flight and on the board before the capture.
        if (s.screen == Screen::Play)
            for (int k = 0; k < 6; ++k) {
                game.Click(kPlayfield.x1 + 30 + k * 50, kPlayfield.y1 + 120);
                game.Advance(1000);
            }
        const auto frame = PracticeRenderer::RenderFrame(game);
        const auto png = EncodePng(frame, kFrameWidth, kFrameHeight);
        ASSERT_TRUE(WriteFileBytes((dir / (std::string(s.name) + ".png")).string(), png));
        // Reading the file back and comparing sizes confirms that the whole PNG reached disk.
        EXPECT_EQ(ReadFile(dir / (std::string(s.name) + ".png")).size(), png.size());
    }
}

TEST(PracticeArt, SpriteVariantsCarrySignaturesOfTheirKind) {
    for (int kind = 1; kind <= 9; ++kind) {
        const auto signatures = VariantSignatures(kind);
        // Putting the signatures into a set drops duplicates, so equal sizes mean every variant of
        // a kind has a distinct signature.
        EXPECT_EQ(std::set<uint32_t>(signatures.begin(), signatures.end()).size(), signatures.size());
        for (uint32_t s : signatures) EXPECT_EQ(ClassifySignature(s), kind);
    }
    // The comet on the start screen is drawn by the same sprite path as the board's pieces.
    const auto frame = PracticeRenderer::RenderFrame(PracticeGame{});
    // The patch at the playfield's horizontal centre, 300 pixels down, must read as kind 9.
    EXPECT_EQ(ClassifySignature(PatchSignature(frame, (kPlayfield.x1 + kPlayfield.x2) / 2, 300)), 9);
}
