/*
 * Unit tests for the simulated desktop: how stacked windows combine into screen captures,
 * hit-testing, z-order and foreground rules, child windows clipped to and moved with their parent,
 * how synthetic input is routed and shows in key state, and the virtual clock. Most tests use a
 * fixture with a 200x100 screen holding a red window under a green one; the others build their own
 * SimDesktop. Expected values follow from the rectangles (left, top, right, bottom, right and
 * bottom exclusive). For example, (45,25) lies in both red {10,10,60,60} and green {40,20,100,80},
 * so green, created later and on top, shows there.
 */
#include <gtest/gtest.h>

#include "platform/sim/SimDesktop.h"

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;
// The desktop colour differs from black, so bare desktop can be told apart from off-screen pixels,
// which capture as 0.
constexpr uint32_t kDesktop = 0x123456;

// Every window this makes has class "Test", which the FindWindow test relies on; the pixel source
// fills the whole canvas with one colour.
SimWindowSpec Solid(Rect rect, uint32_t rgb, std::string title = {}) {
    SimWindowSpec spec;
    spec.title = std::move(title);
    spec.className = "Test";
    spec.rect = rect;
    spec.pixels = SolidPixels(rgb);
    return spec;
}

// Two overlapping windows on a small screen: red (created first, below) and green (on top).
class SimDesktopFixture : public testing::Test {
protected:
    // Creation order sets the stacking: green, made second, starts above red and is the foreground
    // window.
    SimDesktopFixture() : desktop({200, 100}) {
        desktop.SetDesktopColour(kDesktop);
        red = desktop.CreateWindow(Solid({10, 10, 60, 60}, kRed, "Red"));
        green = desktop.CreateWindow(Solid({40, 20, 100, 80}, kGreen, "Green"));
    }
    // Captures a 1x1 rectangle and reads its only pixel.
    uint32_t ScreenPixel(int x, int y) { return desktop.CaptureScreen({x, y, x + 1, y + 1}).Pixel(0, 0); }

    SimDesktop desktop;
    WindowHandle red = 0;
    WindowHandle green = 0;
};

TEST_F(SimDesktopFixture, CaptureShowsUpperWindowWhereWindowsOverlap) {
    EXPECT_EQ(ScreenPixel(45, 25), kGreen);
    EXPECT_EQ(ScreenPixel(15, 15), kRed);
    EXPECT_EQ(ScreenPixel(5, 5), kDesktop);
    const Bitmap whole = desktop.CaptureScreen({0, 0, 200, 100});
    EXPECT_EQ(whole.Pixel(45, 25), kGreen);
    EXPECT_EQ(whole.Pixel(15, 15), kRed);
    const Bitmap redOnly = desktop.CaptureScreen({10, 10, 60, 60});
    // This capture starts at screen (10,10), so its pixel (35,15) is screen (45,25), inside green,
    // and (5,5) is screen (15,15), covered by red alone.
    EXPECT_EQ(redOnly.Pixel(35, 15), kGreen) << "a capture of the red window still shows what covers it";
    EXPECT_EQ(redOnly.Pixel(5, 5), kRed);
    // Raising red puts it above green, so the overlap now shows red.
    desktop.Raise(red);
    EXPECT_EQ(ScreenPixel(45, 25), kRed);
}

TEST_F(SimDesktopFixture, CaptureLeavesOutHiddenAndMinimisedWindows) {
    // A minimised green drops out of the capture; hiding red as well leaves only the desktop
    // colour.
    desktop.SetMinimized(green, true);
    EXPECT_EQ(ScreenPixel(45, 25), kRed);
    desktop.SetVisible(red, false);
    EXPECT_EQ(ScreenPixel(45, 25), kDesktop);
    EXPECT_TRUE(desktop.IsWindowVisible(green)) << "a minimised window stays visible, as on Windows";
}

TEST_F(SimDesktopFixture, CaptureOffScreenIsBlackAndClipped) {
    // On the 200x100 screen, columns and rows 0-9 of this 20x20 capture are on the screen and the
    // rest are off it. The bitmap keeps the requested size instead of being clipped.
    const Bitmap shot = desktop.CaptureScreen({190, 90, 210, 110});
    ASSERT_EQ(shot.Width(), 20);
    ASSERT_EQ(shot.Height(), 20);
    EXPECT_EQ(shot.Pixel(0, 0), kDesktop);
    EXPECT_EQ(shot.Pixel(9, 9), kDesktop);
    EXPECT_EQ(shot.Pixel(10, 0), 0u);
    EXPECT_EQ(shot.Pixel(0, 10), 0u);
    // A rectangle wholly off the screen still gives pixels, all black.
    EXPECT_EQ(desktop.CaptureScreen({-5, -5, -1, -1}).Pixel(0, 0), 0u);
    // A zero-width rectangle gives an empty bitmap.
    EXPECT_TRUE(desktop.CaptureScreen({5, 5, 5, 9}).Empty());
}

TEST_F(SimDesktopFixture, ChildWindowsPaintOverTheirParentInsideIt) {
    // The child's rectangle is in screen coordinates, as the move check below shows.
    SimWindowSpec child = Solid({50, 50, 120, 70}, kBlue);
    child.parent = green;
    const WindowHandle c = desktop.CreateWindow(child);
    EXPECT_EQ(ScreenPixel(55, 55), kBlue);
    // (110,55) is inside the child but right of green's edge at 100, and red ends at 60, so only
    // the desktop is there.
    EXPECT_EQ(ScreenPixel(110, 55), kDesktop) << "clipped to the parent";
    // RenderWindow draws in green's own coordinates: its (15,35) is screen (40+15, 20+35) =
    // (55,55).
    EXPECT_EQ(desktop.RenderWindow(green).Pixel(15, 35), kBlue);
    EXPECT_EQ(desktop.Parent(c), green);
    EXPECT_EQ(desktop.Parent(green), desktop.DesktopWindow());
    EXPECT_EQ(desktop.ChildWindows(green), std::vector<WindowHandle>{c});
    EXPECT_EQ(desktop.WindowFromPoint({55, 55}), green) << "the top-level window, not the child";

    // Green's origin moves by (-40,-20), and the child moves by the same amount: {50,50,120,70}
    // becomes {10,30,80,50}.
    desktop.SetWindowRect(green, {0, 0, 60, 60});
    Rect moved;
    ASSERT_TRUE(desktop.WindowRect(c, moved));
    EXPECT_EQ(moved, (Rect{10, 30, 80, 50})) << "children move with their parent";

    // Destroying a parent also destroys its child.
    desktop.DestroyWindow(green);
    EXPECT_FALSE(desktop.IsWindow(c));
}

TEST_F(SimDesktopFixture, WindowFromPointFollowsZOrderAndSkipsMinimised) {
    EXPECT_EQ(desktop.WindowFromPoint({45, 25}), green);
    EXPECT_EQ(desktop.WindowFromPoint({15, 15}), red);
    // (150,95) is inside neither window; (100,50) lies on green's exclusive right edge.
    EXPECT_EQ(desktop.WindowFromPoint({150, 95}), 0u);
    EXPECT_EQ(desktop.WindowFromPoint({100, 50}), 0u) << "right edge is outside";
    desktop.SetMinimized(green, true);
    EXPECT_EQ(desktop.WindowFromPoint({45, 25}), red);
}

TEST_F(SimDesktopFixture, ZOrderOperations) {
    const WindowHandle blue = desktop.CreateWindow(Solid({0, 0, 5, 5}, kBlue));
    // TopLevelWindows lists topmost first, and a new window goes on top.
    EXPECT_EQ(desktop.TopLevelWindows(), (std::vector<WindowHandle>{blue, green, red}));
    desktop.Lower(blue);
    EXPECT_EQ(desktop.TopLevelWindows(), (std::vector<WindowHandle>{green, red, blue}));
    // PlaceAbove puts blue directly over red; PlaceBelow then puts green directly under red, at
    // the bottom.
    desktop.PlaceAbove(blue, red);
    EXPECT_EQ(desktop.TopLevelWindows(), (std::vector<WindowHandle>{green, blue, red}));
    desktop.PlaceBelow(green, red);
    EXPECT_EQ(desktop.TopLevelWindows(), (std::vector<WindowHandle>{blue, red, green}));
    // Making a window the foreground window also raises it to the front.
    EXPECT_TRUE(desktop.SetForegroundWindow(green));
    EXPECT_EQ(desktop.TopLevelWindows().front(), green);
    EXPECT_EQ(desktop.ForegroundWindow(), green);
}

TEST_F(SimDesktopFixture, ForegroundPassesOnWhenTheFrontWindowGoes) {
    EXPECT_EQ(desktop.ForegroundWindow(), green);
    // The foreground goes to the next window when the front one is minimised. With red destroyed
    // and green minimised, no window is left to take it, so it is 0.
    desktop.SetMinimized(green, true);
    EXPECT_EQ(desktop.ForegroundWindow(), red);
    desktop.DestroyWindow(red);
    EXPECT_EQ(desktop.ForegroundWindow(), 0u);
    EXPECT_FALSE(desktop.SetForegroundWindow(red));
}

TEST_F(SimDesktopFixture, FindWindowByClassAndTitle) {
    EXPECT_EQ(desktop.FindWindow("Test", "Red"), red);
    // An empty title matches any title, and the search runs from the topmost window, so green is
    // found before red.
    EXPECT_EQ(desktop.FindWindow("Test", ""), green) << "topmost first";
    EXPECT_EQ(desktop.FindWindow("Other", ""), 0u);
    // Registering the same id again returns the same handle and replaces its class and title.
    const WindowHandle own = desktop.RegisterOwnWindow(77, "libBRDlg", "Send Bug Report");
    EXPECT_EQ(desktop.FindWindow("libBRDlg", "Send Bug Report"), own);
    EXPECT_EQ(desktop.RegisterOwnWindow(77, "Main", "Wenzo"), own);
    EXPECT_EQ(desktop.WindowClass(own), "Main");
    desktop.UnregisterOwnWindow(own);
    EXPECT_FALSE(desktop.IsWindow(own));
}

TEST(SimDesktop, AbsoluteMovesMapBackToThePixelTheySpecify) {
    struct Case {
        const char* name;
        Size screen;
        Point target;
    };
    const Case cases[] = {
        {"origin", {1024, 768}, {0, 0}},
        {"far corner", {1024, 768}, {1023, 767}},
        {"middle", {1920, 1080}, {960, 540}},
        {"odd size", {1366, 768}, {1365, 1}},
    };
    for (const Case& c : cases) {
        SimDesktop desktop(c.screen);
        // Pixel to absolute units as 65535/(extent-1)*pixel, truncated. For the far corner on 1024
        // wide, 65535/1023*1023 = 65535. The desktop must map each value back to exactly the
        // target pixel, including an odd width.
        const auto dx = static_cast<int32_t>(65535.0 / (c.screen.width - 1) * c.target.x);
        const auto dy = static_cast<int32_t>(65535.0 / (c.screen.height - 1) * c.target.y);
        desktop.SendInput({InputRecord::Mouse(InputFlags::kMouseMove | InputFlags::kMouseAbsolute, dx, dy)});
        EXPECT_EQ(desktop.CursorPos(), c.target) << c.name;
    }
}

TEST_F(SimDesktopFixture, ClicksReachTheWindowUnderTheCursorInItsCoordinates) {
    std::vector<SimInputEvent> seen;
    // (20,30) lies in red only, since green starts at x=40. Red's origin is (10,10), so the window
    // point expected below is (10,20).
    desktop.SetInputListener(red, [&](const SimInputEvent& e) { seen.push_back(e); });
    desktop.SetCursorPos({20, 30});
    // Clears anything gathered so far, so the counts below cover only the records sent next.
    seen.clear();
    desktop.SendInput({InputRecord::Mouse(InputFlags::kMouseLeftDown), InputRecord::Mouse(InputFlags::kMouseLeftUp)});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, SimInputEvent::Kind::ButtonDown);
    EXPECT_EQ(seen[0].button, SimButton::Primary);
    EXPECT_EQ(seen[0].window, (Point{10, 20}));
    EXPECT_EQ(seen[1].kind, SimInputEvent::Kind::ButtonUp);
    EXPECT_EQ(desktop.ForegroundWindow(), red) << "a click brings its window to the front";

    seen.clear();
    // The click made red the foreground window, so red's listener gets these keys.
    desktop.SendInput({InputRecord::Key(VirtualKey::kSpace), InputRecord::Key(VirtualKey::kSpace, InputFlags::kKeyUp)});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, SimInputEvent::Kind::KeyDown);
    EXPECT_EQ(seen[0].virtualKey, VirtualKey::kSpace);
    EXPECT_EQ(seen[1].kind, SimInputEvent::Kind::KeyUp);

    seen.clear();
    // (80,70) is inside green only, so red hears nothing; the log still records green as the
    // target.
    desktop.SetCursorPos({80, 70});
    desktop.SendInput({InputRecord::Mouse(InputFlags::kMouseLeftDown)});
    EXPECT_TRUE(seen.empty()) << "that point is in the green window";
    EXPECT_EQ(desktop.InputLog().back().target, green);
}

TEST_F(SimDesktopFixture, SwappedButtonsMakeThePhysicalRightButtonPrimary) {
    std::vector<SimInputEvent> seen;
    desktop.SetInputListener(green, [&](const SimInputEvent& e) { seen.push_back(e); });
    // With buttons swapped, the physical right button is delivered as Primary. AsyncKeyState keeps
    // the physical button, with 0x8000 marking it held.
    desktop.SetButtonsSwapped(true);
    desktop.SetCursorPos({50, 30});
    seen.clear();
    desktop.SendInput({InputRecord::Mouse(InputFlags::kMouseRightDown)});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].button, SimButton::Primary);
    EXPECT_NE(desktop.AsyncKeyState(VirtualKey::kRightButton) & 0x8000, 0) << "key state stays physical";
    EXPECT_EQ(desktop.AsyncKeyState(VirtualKey::kLeftButton), 0);
    EXPECT_EQ(desktop.ClickPoints(SimButton::Primary), (std::vector<Point>{{50, 30}}));
}

TEST_F(SimDesktopFixture, HeldButtonShowsInKeyStateOnly) {
    std::vector<SimInputEvent> seen;
    desktop.SetInputListener(green, [&](const SimInputEvent& e) { seen.push_back(e); });
    // PressButton changes only the held state: no event reaches a window and nothing is logged.
    desktop.PressButton(VirtualKey::kLeftButton);
    EXPECT_NE(desktop.AsyncKeyState(VirtualKey::kLeftButton) & 0x8000, 0);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(desktop.InputLog().empty());
    desktop.ReleaseButton(VirtualKey::kLeftButton);
    EXPECT_EQ(desktop.AsyncKeyState(VirtualKey::kLeftButton), 0);

    desktop.SetButtonsSwapped(true);
    // With the swap on, holding the primary button holds the physical right button.
    desktop.HoldPrimaryButton(true);
    EXPECT_NE(desktop.AsyncKeyState(VirtualKey::kRightButton) & 0x8000, 0);
    EXPECT_EQ(desktop.AsyncKeyState(VirtualKey::kLeftButton), 0);
}

TEST(SimDesktop, InputLogRecordsEachRecordWithItsVirtualTime) {
    SimDesktop desktop({100, 100});
    // Each log entry carries the virtual tick at the time it was sent. Sleep(15) moves the clock,
    // so both records of the second call share start+15.
    const uint32_t start = desktop.TickCount();
    desktop.SendInput({InputRecord::Key(VirtualKey::kControl)});
    desktop.Sleep(15);
    // An absolute x of 65535 on a 100-wide screen lands on the last column, 99, and the click is
    // recorded there.
    desktop.SendInput({InputRecord::Mouse(InputFlags::kMouseMove | InputFlags::kMouseAbsolute, 65535, 0),
                       InputRecord::Mouse(InputFlags::kMouseLeftDown)});
    const auto& log = desktop.InputLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].time, start);
    EXPECT_EQ(log[0].record, InputRecord::Key(VirtualKey::kControl));
    EXPECT_EQ(log[1].time, start + 15);
    EXPECT_EQ(log[1].cursor, (Point{99, 0}));
    EXPECT_EQ(log[2].time, start + 15);
    EXPECT_EQ(desktop.ClickPoints(), (std::vector<Point>{{99, 0}}));
    // Control was pressed and never released, so it stays held.
    EXPECT_NE(desktop.AsyncKeyState(VirtualKey::kControl) & 0x8000, 0);
}

TEST(SimDesktop, VirtualClockMovesOnlyWhenToldAndRunsHooks) {
    SimDesktop desktop;
    // Starting 16 ms before the 32-bit wrap: 0xFFFFFFF0 + 0x20 = 0x100000010, whose low 32 bits,
    // 0x10, are the tick count.
    desktop.SetNow(0xFFFFFFF0ull);
    std::vector<uint64_t> ticks;
    const int id = desktop.AddTimeListener([&](uint64_t now) { ticks.push_back(now); });
    uint32_t slept = 0;
    desktop.SetSleepHook([&](uint32_t ms) { slept += ms; });

    EXPECT_EQ(desktop.TickCount(), 0xFFFFFFF0u);
    desktop.Sleep(0x20);
    EXPECT_EQ(desktop.TickCount(), 0x10u) << "the tick count wraps like GetTickCount";
    desktop.Advance(5);
    EXPECT_EQ(slept, 0x20u) << "Advance is not a sleep";
    // Time listeners get the full 64-bit time after both Sleep and Advance; the sleep hook runs
    // only for Sleep.
    EXPECT_EQ(ticks, (std::vector<uint64_t>{0x100000010ull, 0x100000015ull}));
    desktop.RemoveTimeListener(id);
    // Once removed, a listener is not called again.
    desktop.Advance(5);
    EXPECT_EQ(ticks.size(), 2u);
}

TEST(SimDesktop, WindowPixelsAreRenderedLiveAtEachCapture) {
    SimDesktop desktop({50, 50});
    uint32_t colour = kRed;
    SimWindowSpec spec;
    spec.rect = {0, 0, 50, 50};
    // The pixel source is called at each capture with a canvas the size of the window, so changing
    // `colour` shows in the next capture.
    spec.pixels = [&](Bitmap& canvas) {
        EXPECT_EQ(canvas.Width(), 50);
        canvas.Fill(colour);
    };
    desktop.CreateWindow(spec);
    EXPECT_EQ(desktop.CaptureScreen({1, 1, 2, 2}).Pixel(0, 0), kRed);
    colour = kBlue;
    EXPECT_EQ(desktop.CaptureScreen({1, 1, 2, 2}).Pixel(0, 0), kBlue);
}

TEST(SimDesktop, FactoryMakesAnEmptySimDesktop) {
    // CreatePlatform picks a backend by name; an unknown name gives null and fills the error text.
    std::unique_ptr<Platform> platform = CreatePlatform("sim");
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(platform->Name(), "sim");
    EXPECT_TRUE(platform->TopLevelWindows().empty());
    std::string error;
    EXPECT_EQ(CreatePlatform("nonesuch", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
