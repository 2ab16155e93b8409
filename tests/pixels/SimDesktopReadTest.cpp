/*
 * Runs one reading end to end on the simulated desktop. A window draws a flat colour with a 5 x 3
 * marker, and its frame is captured into the shared snapshot. The marker is then found and a patch
 * signed in window coordinates. Finally, an absolute mouse click at the found point must reach the
 * window's listener at that same point.
 */
#include "PixelFixtures.h"
#include "pixels/Signature.h"
#include "pixels/TemplateSearch.h"

namespace {

// The whole road of one reading on the simulated desktop: snapshot the window, find a marker in it,
// sign a patch, click the marker, and see the click arrive at the marker in the window.
using SimDesktopRead = PixelTest;

TEST_F(SimDesktopRead, MarkerFoundInTheSnapshotIsClickedWhereItIs) {
    Bitmap marker(5, 3, 32);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Each marker pixel gets its own colour, so the search can only match where the marker
            // is drawn.
            marker.SetPixel(x, y, 0xFF9600 + static_cast<uint32_t>(x * 3 + y));
        }
    }
    SimWindowSpec spec;
    spec.className = "Chrome_WidgetWin_1";
    spec.rect = {37, 21, 237, 171};
    spec.pixels = [&](Bitmap& canvas) {
        canvas.Fill(0x102030);
        DrawPicture(canvas, marker, 120, 80);
    };
    const WindowHandle game = desktop.CreateWindow(spec);
    std::vector<Point> clicks;
    desktop.SetInputListener(game, [&](const SimInputEvent& e) {
        if (e.kind == SimInputEvent::Kind::ButtonDown) {
            // Keeps the window-relative point of each button-down.
            clicks.push_back(e.window);
        }
    });

    Rect frame;
    ASSERT_TRUE(desktop.WindowRect(game, frame));
    // CaptureRect takes inclusive corners, hence the minus one on right and bottom.
    WindowSnapshot = CaptureRect(desktop.DesktopWindow(), frame.left, frame.top, frame.right - 1, frame.bottom - 1);
    Point found;
    ASSERT_TRUE(FindTemplateInRect(game, &marker, 100, 60, 199, 149, found));
    // Drawn at (120, 80), the 5 x 3 marker's centre rounded down is (120 + 2, 80 + 1).
    EXPECT_EQ(found, (Point{122, 81}));
    const BitmapPtr patch = CropBitmap(&marker, 0, 0, 4, 2);
    uint32_t expected = 0;
    ASSERT_TRUE(RegionSignature(patch.get(), expected));
    EXPECT_EQ(RegionSignatureInRect(game, 120, 80, 124, 82), expected);

    const Size screen = desktop.ScreenSize();
    const int x = frame.left + found.x;
    const int y = frame.top + found.y;
    // Absolute input spans 0 to 65535 across the screen, so each coordinate is scaled by 65535
    // over the size minus one. A left button down and up follow the move.
    desktop.SendInput({InputRecord::Mouse(InputFlags::kMouseMove | InputFlags::kMouseAbsolute,
                                          static_cast<int32_t>(65535.0 / (screen.width - 1) * x),
                                          static_cast<int32_t>(65535.0 / (screen.height - 1) * y)),
                       InputRecord::Mouse(InputFlags::kMouseLeftDown), InputRecord::Mouse(InputFlags::kMouseLeftUp)});
    EXPECT_EQ(clicks, std::vector<Point>{found});
}

}  // namespace
