/*
 * Checks that the pixel layer, through template search and region signatures, reads the practice
 * game as the game itself holds it, with a simulated desktop installed as the current platform.
 * The fixture captures the window into WindowSnapshot, which the readers then search; clicks go
 * from game-frame coordinates to the screen through the window rectangle and the game origin. The
 * tests walk the game through its screens and compare what is found with the game's state.
 */
#include <gtest/gtest.h>

#include "GameScript.h"
#include "PieceSignatures.h"
#include "PracticeWindow.h"
#include "pixels/Capture.h"
#include "pixels/Rgb.h"
#include "pixels/Signature.h"
#include "pixels/TemplateSearch.h"

using namespace practice;

namespace {

// The companion's own pixel layer reading the practice game in its simulated browser window.
class PracticeRead : public ::testing::Test {
protected:
    // Installs the desktop as the platform; the destructor removes it, drops the snapshot and puts
    // ColourTolerance back to 2, so the next test starts from the same global state.
    PracticeRead() { SetCurrentPlatform(&desktop); }
    ~PracticeRead() override {
        SetCurrentPlatform(nullptr);
        WindowSnapshot.reset();
        ColourTolerance = 2;
    }

    void Snapshot(const PracticeWindow& w) {
        ::Rect r;
        ASSERT_TRUE(desktop.WindowRect(w.Handle(), r));
        // The capture bounds are inclusive, hence right - 1 and bottom - 1.
        WindowSnapshot = CaptureRect(desktop.DesktopWindow(), r.left, r.top, r.right - 1, r.bottom - 1);
    }
    void Click(const PracticeWindow& w, int frameX, int frameY) {
        ::Rect r;
        desktop.WindowRect(w.Handle(), r);
        const ::Point o = w.GameOrigin();
        // Frame point plus game origin plus the window's top-left gives the screen point.
        desktop.SetCursorPos({r.left + o.x + frameX, r.top + o.y + frameY});
        desktop.SendInput(
            {InputRecord::Mouse(InputFlags::kMouseLeftDown), InputRecord::Mouse(InputFlags::kMouseLeftUp)});
    }
    // Searches for either of two templates within a layout region; the region is placed relative
    // to kAnchorX and kAnchorY, so it is shifted by how far the anchor really sits from them in
    // the window. The tolerance is raised only for the search and restored to 2.
    bool Seen(const PracticeWindow& w, practice::Rect region, int first, int second, int tolerance) {
        const ::Point a = w.AnchorInWindow();
        const int dx = a.x - kAnchorX, dy = a.y - kAnchorY;
        ColourTolerance = tolerance;
        ::Point p;
        const bool found =
            FindResourceTemplate(w.Handle(), first, region.x1 + dx, region.y1 + dy, region.x2 + dx, region.y2 + dy,
                                 p) ||
            FindResourceTemplate(w.Handle(), second, region.x1 + dx, region.y1 + dy, region.x2 + dx, region.y2 + dy, p);
        ColourTolerance = 2;
        return found;
    }

    SimDesktop desktop;
};

}  // namespace

// On each screen, template 998 searched over the whole window with a wide tolerance must land on
// the anchor, and each screen's template pair must be seen only on its own screen; round-over is
// reached by firing straight up, for at most 200 shots.
TEST_F(PracticeRead, MarkersOfEachScreenAreFoundWhereTheReaderLooks) {
    PracticeWindow w(desktop);
    const ::Point anchor = w.AnchorInWindow();
    ::Rect r;
    desktop.WindowRect(w.Handle(), r);
    auto check = [&](Screen screen) {
        ASSERT_EQ(w.Game().GetScreen(), screen);
        Snapshot(w);
        ColourTolerance = 35;
        ::Point marker;
        ASSERT_TRUE(FindResourceTemplate(w.Handle(), 998, 0, 0, r.Width() - 1, r.Height() - 1, marker));
        ColourTolerance = 2;
        EXPECT_EQ(marker, anchor);
        EXPECT_EQ(Seen(w, kSideButtonRegion, 173, 187, 25), screen == Screen::Start);
        EXPECT_EQ(Seen(w, kArrowButtonRegion, 185, 186, 25), screen == Screen::Bonus);
        EXPECT_EQ(Seen(w, kRoundOverRegion, 183, 184, 25), screen == Screen::RoundOver);
        EXPECT_EQ(Seen(w, kInPlayRegion, 170, 174, 2), screen == Screen::Play);
    };
    check(Screen::Start);
    Click(w, kSideButtonRegion.x1 + 4, kSideButtonRegion.y1 + 4);
    check(Screen::Play);
    for (int shot = 0; shot < 200 && w.Game().GetScreen() == Screen::Play; ++shot) {
        Click(w, kLauncherX, kPlayfield.y1);
        desktop.Advance(1000);
    }
    check(Screen::RoundOver);
    Click(w, kPlayAgainButton.x1 + 8, kPlayAgainButton.y1 + 8);
    check(Screen::Bonus);
}

// With eight kinds and a ceiling drop every two shots, for up to six shots every cell's 7 by 7
// signature must classify as the kind the game holds, and the launcher's likewise.
TEST_F(PracticeRead, EveryPieceSignsAsTheKindTheGameHolds) {
    GameOptions options;
    options.kinds = 8;
    options.shotsPerDrop = 2;
    PracticeWindow w(desktop, options);
    Click(w, kSideButtonRegion.x1 + 4, kSideButtonRegion.y1 + 4);
    const ::Point a = w.AnchorInWindow();
    bool sawShifted = false;
    for (int shot = 0; shot < 6 && w.Game().GetScreen() == Screen::Play; ++shot) {
        Snapshot(w);
        auto kindAt = [&](int cx, int cy) {
            return ClassifySignature(RegionSignatureInRect(w.Handle(), cx - 3, cy - 3, cx + 3, cy + 3));
        };
        // Samples each cell at its unflipped centre, with odd rows 16 pixels right; if none reads
        // as a piece, the rows are taken as flipped, and that must agree with EvenRowsShifted.
        bool flipped = true;
        for (int i = 0; i < kRows && flipped; ++i)
            for (int j = 0; j < kColumns; ++j)
                if (kindAt(a.x - 250 + 33 * j + (i % 2 == 1 ? 16 : 0), a.y - 432 + 32 * i) != 0) flipped = false;
        EXPECT_EQ(flipped, w.Game().EvenRowsShifted());
        sawShifted = sawShifted || flipped;
        for (int i = 0; i < kRows; ++i)
            for (int j = 0; j < kColumns; ++j) {
                // Half-cell offset: 16 pixels on odd rows normally, on even rows when flipped.
                const int s = flipped ? (i % 2 == 1 ? 0 : 16) : (i % 2 == 1 ? 16 : 0);
                // Cell centres are 33 pixels apart across and 32 down, starting 250 left of and
                // 432 above the anchor.
                EXPECT_EQ(kindAt(a.x - 250 + 33 * j + s, a.y - 432 + 32 * i), w.Game().Kind(i, j));
            }
        EXPECT_EQ(kindAt(a.x - 115, a.y - 19), w.Game().LauncherKind());
        Click(w, kPlayfield.x1 + 40 + shot * 45, kPlayfield.y1 + 160);
        desktop.Advance(2000);
    }
    // A drop every two shots makes sure at least one flipped layout gets checked.
    EXPECT_TRUE(sawShifted);
}
