/*
 * Checks the simulated browser window that hosts the practice game: its class and title, where the
 * game frame sits, and that clicks, keys and the virtual clock sent through the desktop reach the
 * game. The fixture maps frame coordinates to the screen through the window rectangle and
 * GameOrigin, and rebuilds the frame from a screen capture so it can be compared with
 * PracticeRenderer's frame or read back with ReadBoard.
 */
#include <gtest/gtest.h>

#include "FrameReader.h"
#include "ImageFiles.h"
#include "PracticeRenderer.h"
#include "PracticeWindow.h"

using namespace practice;
using testing_frame::BoardReading;
using testing_frame::ReadBoard;

namespace {

class PracticeWindowTest : public ::testing::Test {
protected:
    SimDesktop desktop;

    ::Point ToScreen(const PracticeWindow& w, int frameX, int frameY) {
        ::Rect r;
        desktop.WindowRect(w.Handle(), r);
        const ::Point o = w.GameOrigin();
        return {r.left + o.x + frameX, r.top + o.y + frameY};
    }
    void ClickFrame(const PracticeWindow& w, int frameX, int frameY) {
        desktop.SetCursorPos(ToScreen(w, frameX, frameY));
        desktop.SendInput(
            {InputRecord::Mouse(InputFlags::kMouseLeftDown), InputRecord::Mouse(InputFlags::kMouseLeftUp)});
    }
    // The game frame as it appears on the simulated screen.
    std::vector<uint32_t> CaptureFrame(const PracticeWindow& w) {
        const ::Point tl = ToScreen(w, 0, 0);
        const Bitmap shot = desktop.CaptureScreen({tl.x, tl.y, tl.x + kFrameWidth, tl.y + kFrameHeight});
        std::vector<uint32_t> frame(static_cast<std::size_t>(kFrameWidth) * kFrameHeight);
        for (int y = 0; y < kFrameHeight; ++y)
            for (int x = 0; x < kFrameWidth; ++x)
                frame[static_cast<std::size_t>(y) * kFrameWidth + x] = shot.ColourAt(x, y) & 0xFFFFFF;
        return frame;
    }
};

}  // namespace

// Besides class and title, the anchor must lie at least a third of the way across and the captured
// frame must equal the rendered one; a picture of the whole window is then written as a PNG.
TEST_F(PracticeWindowTest, LooksLikeABrowserWithTheGameCentred) {
    PracticeWindow w(desktop);
    EXPECT_EQ(desktop.WindowClass(w.Handle()), "Chrome_WidgetWin_1");
    EXPECT_EQ(desktop.WindowTitle(w.Handle()), "Vexlo - Kelu Games - Chromium");
    ::Rect r;
    ASSERT_TRUE(desktop.WindowRect(w.Handle(), r));
    EXPECT_GE(w.AnchorInWindow().x, r.Width() / 3) << "the marker is not in the left third";
    EXPECT_EQ(CaptureFrame(w), PracticeRenderer::RenderFrame(w.Game()));

    // A picture of the whole window for people to look at, in the build tree.
    const Bitmap picture = desktop.RenderWindow(w.Handle());
    std::vector<uint32_t> pixels(static_cast<std::size_t>(picture.Width()) * picture.Height());
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            pixels[static_cast<std::size_t>(y) * picture.Width() + x] = picture.ColourAt(x, y) & 0xFFFFFF;
    EXPECT_TRUE(
        WriteFileBytes("practice-screens/sim-window.png", EncodePng(pixels, picture.Width(), picture.Height())));
}

// Space sent as key down and up swaps launcher and next piece; a click straight above the launcher
// fires one shot that lands within 1500 ms of virtual time, after which the board read from the
// captured frame matches the game's grid and launcher.
TEST_F(PracticeWindowTest, ClicksAndKeysDriveTheGameOnTheVirtualClock) {
    PracticeWindow w(desktop);
    ClickFrame(w, kSideButtonRegion.x1 + 10, kSideButtonRegion.y1 + 10);
    ASSERT_EQ(w.Game().GetScreen(), Screen::Play);

    const int launcher = w.Game().LauncherKind(), next = w.Game().NextKind();
    desktop.SendInput({InputRecord::Key(VirtualKey::kSpace), InputRecord::Key(VirtualKey::kSpace, InputFlags::kKeyUp)});
    EXPECT_EQ(w.Game().LauncherKind(), next);
    EXPECT_EQ(w.Game().NextKind(), launcher);

    ClickFrame(w, kLauncherX, kPlayfield.y1 + 5);
    EXPECT_EQ(w.Game().Shots(), 1);
    EXPECT_TRUE(w.Game().CurrentFlight().active);
    desktop.Advance(1500);
    EXPECT_FALSE(w.Game().CurrentFlight().active);

    const BoardReading read = ReadBoard(CaptureFrame(w));
    for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < kColumns; ++j) EXPECT_EQ(read.kinds[i][j], w.Game().Kind(i, j));
    EXPECT_EQ(read.launcher, w.Game().LauncherKind());
}

// After the window moves to (100, 20) and becomes 1200 by 1040, the game origin lies 100 pixels
// in, the frame still matches the renderer, and a click on the side button's bottom-right corner
// still starts play.
TEST_F(PracticeWindowTest, ResizingKeepsTheGameCentredAndClickable) {
    PracticeWindow w(desktop);
    desktop.SetWindowRect(w.Handle(), {100, 20, 1300, 1060});
    EXPECT_EQ(w.GameOrigin().x, 100);
    EXPECT_EQ(CaptureFrame(w), PracticeRenderer::RenderFrame(w.Game()));
    ClickFrame(w, kSideButtonRegion.x2, kSideButtonRegion.y2);
    EXPECT_EQ(w.Game().GetScreen(), Screen::Play);
}

// A click 10 pixels below the window's top edge lands on the browser frame and must leave the
// start screen showing.
TEST_F(PracticeWindowTest, ClicksOnTheBrowserFrameReachNoButton) {
    PracticeWindow w(desktop);
    ::Rect r;
    desktop.WindowRect(w.Handle(), r);
    desktop.SetCursorPos({r.left + 300, r.top + 10});
    desktop.SendInput({InputRecord::Mouse(InputFlags::kMouseLeftDown), InputRecord::Mouse(InputFlags::kMouseLeftUp)});
    EXPECT_EQ(w.Game().GetScreen(), Screen::Start);
}
