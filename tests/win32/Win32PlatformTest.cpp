/*
 * Checks the Win32 platform backend against windows the test makes itself through Win32Driver. The
 * tests cover window listing and stacking, UTF-8 titles, outer rectangles, hit-testing,
 * pixel-exact capture, injected input, window state, button swap, screen metrics, and the mapping
 * of pixels to absolute input coordinates. Each test gets a fresh driver in the fixture, whose
 * destructor destroys its windows and releases held input, so no test sees another's windows.
 * Results that need the system to catch up are polled with driver.Eventually, which pumps the test
 * thread's messages so the windows paint and record input in the meantime.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Win32Driver.h"
#include "platform/win32/Win32Platform.h"

// The Win32 backend against plain windows of the test's own, under Wine on a private display:
// Wine shows only its own windows, which is all these tests look at.
namespace {

class Win32PlatformTest : public testing::Test {
protected:
    Platform& Desktop() { return driver.Desktop(); }
    // A failed creation is reported without ending the test; callers ASSERT on the handle before
    // relying on it.
    WindowHandle Make(const std::string& title, Point origin, Size size, int seed) {
        const WindowHandle w = driver.CreateWindow({title, origin, size, seed});
        EXPECT_NE(w, 0u) << "cannot make the window " << title;
        return w;
    }
    // Position in TopLevelWindows, which lists windows topmost first; -1 when the window is not
    // listed.
    long IndexOf(WindowHandle w) {
        const std::vector<WindowHandle> all = Desktop().TopLevelWindows();
        const auto at = std::find(all.begin(), all.end(), w);
        return at == all.end() ? -1 : static_cast<long>(at - all.begin());
    }
    // Every pixel of the window's client area as captured, against its pattern; the first
    // difference is reported.
    ::testing::AssertionResult ShowsPattern(const Bitmap& capture, Point at, Size size, int seed) {
        // Returns at the first mismatch, with its client coordinates, its colour and the expected
        // one.
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                const uint32_t got = capture.Pixel(at.x + x, at.y + y);
                if (got != PatternPixel(seed, x, y)) {
                    return ::testing::AssertionFailure() << "client pixel (" << x << ", " << y << ") is " << std::hex
                                                         << got << ", not " << PatternPixel(seed, x, y);
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    Win32Driver driver;
};

TEST_F(Win32PlatformTest, WindowsAreListedTopmostFirstWithTheirTitleAndClass) {
    const WindowHandle a = Make("Wenzo test A", {40, 40}, {200, 120}, 1);
    const WindowHandle b = Make("Wenzo test B", {80, 80}, {200, 120}, 2);
    ASSERT_TRUE(a && b);
    // b, made last, must be listed above a; polled because restacking can lag creation.
    EXPECT_TRUE(driver.Eventually([&] { return IndexOf(b) >= 0 && IndexOf(b) < IndexOf(a); }));
    EXPECT_EQ(Desktop().WindowTitle(a), "Wenzo test A");
    EXPECT_EQ(Desktop().WindowClass(b), kTestWindowClass);
    EXPECT_EQ(Desktop().FindWindow(kTestWindowClass, "Wenzo test A"), a);
    // An empty class matches by title alone.
    EXPECT_EQ(Desktop().FindWindow("", "Wenzo test B"), b);
    EXPECT_EQ(Desktop().FindWindow(kTestWindowClass, "no such title"), 0u);
    // A top-level window's parent is reported as the desktop window itself.
    EXPECT_EQ(Desktop().Parent(a), Desktop().DesktopWindow());
    EXPECT_EQ(Desktop().ShellWindowKind(a), ShellKind::None);
    EXPECT_EQ(Desktop().ShellWindowKind(Desktop().DesktopWindow()), ShellKind::Desktop);

    ASSERT_TRUE(Desktop().SetForegroundWindow(a));
    EXPECT_EQ(Desktop().ForegroundWindow(), a);
    // Bringing a to the foreground must also raise it above b in the list.
    EXPECT_TRUE(driver.Eventually([&] { return IndexOf(a) < IndexOf(b); }));
}

// Titles come back as UTF-8, as on the other desktops, also for characters outside the system's
// code page; a browser's title holds whatever the page's title does.
TEST_F(Win32PlatformTest, TitlesAreUtf8BothWays) {
    // The title holds characters beyond ASCII from several Unicode blocks, which no single code
    // page holds together.
    const std::string title = "Vexlo \u00b7 score 10 \u2192 \u0418\u0433\u0440\u0430";
    const WindowHandle w = Make(title, {40, 40}, {200, 120}, 3);
    ASSERT_TRUE(w);
    EXPECT_EQ(Desktop().WindowTitle(w), title);
    EXPECT_EQ(Desktop().FindWindow(kTestWindowClass, title), w);
    EXPECT_EQ(Desktop().FindWindow("", "Vexlo \xff broken"), 0u) << "text that is not UTF-8 names no window";
}

TEST_F(Win32PlatformTest, OuterRectangleHoldsTheClientAreaAndMovesWithIt) {
    const WindowHandle w = Make("Wenzo rect", {100, 90}, {160, 100}, 3);
    ASSERT_NE(w, 0u);
    Rect outer;
    ASSERT_TRUE(Desktop().WindowRect(w, outer));
    // The outer rectangle must contain the client area at (100, 90) of 160 x 100, which ends at
    // (260, 190).
    EXPECT_LE(outer.left, 100);
    EXPECT_LE(outer.top, 90);
    EXPECT_GE(outer.right, 260);
    EXPECT_GE(outer.bottom, 190);
    driver.Move(w, {300, 200});
    Rect moved;
    ASSERT_TRUE(Desktop().WindowRect(w, moved));
    // The client moved from (100, 90) to (300, 200), so the frame must move by 200 and 110 and
    // keep its width.
    EXPECT_EQ(moved.left - outer.left, 200);
    EXPECT_EQ(moved.top - outer.top, 110);
    EXPECT_EQ(moved.Width(), outer.Width());
}

TEST_F(Win32PlatformTest, WindowAtAPointIsTheTopmostTopLevelWindowThere) {
    const WindowHandle low = Make("Wenzo low", {50, 50}, {200, 200}, 4);
    const WindowHandle high = Make("Wenzo high", {150, 150}, {200, 200}, 5);
    ASSERT_TRUE(low && high);
    // (200, 200) lies in both windows, so high, made later and on top, must win there; (60, 60)
    // lies only in low, and (300, 300) only in high.
    EXPECT_TRUE(driver.Eventually([&] { return Desktop().WindowFromPoint({200, 200}) == high; }));
    EXPECT_EQ(Desktop().WindowFromPoint({60, 60}), low);
    EXPECT_EQ(Desktop().WindowFromPoint({300, 300}), high);
}

TEST_F(Win32PlatformTest, CaptureIsPixelExactAlsoPartlyOffTheScreen) {
    const Size size{64, 48};
    const WindowHandle w = Make("Wenzo capture", {200, 150}, size, 7);
    ASSERT_NE(w, 0u);
    const Point origin = driver.ClientOrigin(w);
    Bitmap shot;
    EXPECT_TRUE(driver.Eventually([&] {
        // The capture covers exactly the client area, so the pattern is compared from (0, 0).
        shot = Desktop().CaptureScreen({origin.x, origin.y, origin.x + size.width, origin.y + size.height});
        return ShowsPattern(shot, {0, 0}, size, 7);
    }));
    // Repeated outside Eventually so that a failure prints the first differing pixel.
    EXPECT_TRUE(ShowsPattern(shot, {0, 0}, size, 7));

    // A rectangle reaching past the top-left corner of the screen: black there, the window's
    // pixels where it is on the screen.
    driver.Move(w, {0, 0});
    // Starts 10 left of and 5 above the screen, so the client at (0, 0) appears at (10, 5) in a
    // shot of 74 x 53.
    const Rect reach{-10, -5, size.width, size.height};
    EXPECT_TRUE(driver.Eventually([&] {
        shot = Desktop().CaptureScreen(reach);
        return ShowsPattern(shot, {10, 5}, size, 7);
    }));
    ASSERT_EQ(shot.Width(), size.width + 10);
    ASSERT_EQ(shot.Height(), size.height + 5);
    EXPECT_TRUE(ShowsPattern(shot, {10, 5}, size, 7));
    // Each point lies in the off-screen strips (x < 10 or y < 5), which must read as 0.
    for (const Point p : {Point{0, 0}, Point{9, 20}, Point{30, 4}}) {
        EXPECT_EQ(shot.Pixel(p.x, p.y), 0u) << p.x << "," << p.y;
    }
    // Left equals right, so the rectangle has no width and the capture is empty.
    EXPECT_TRUE(Desktop().CaptureScreen({5, 5, 5, 40}).Empty());

    const Size screen = Desktop().ScreenSize();
    // Eight columns starting 2 before the right edge; column 7 lies 5 past the edge and must read
    // 0.
    const Bitmap past = Desktop().CaptureScreen({screen.width - 2, 0, screen.width + 6, 4});
    ASSERT_EQ(past.Width(), 8);
    EXPECT_EQ(past.Pixel(7, 3), 0u);
}

TEST_F(Win32PlatformTest, ClicksAndKeysArriveAtTheirPointAndWindow) {
    const WindowHandle w = Make("Wenzo input", {120, 100}, {300, 200}, 8);
    ASSERT_NE(w, 0u);
    const Point origin = driver.ClientOrigin(w);
    const Size screen = Desktop().ScreenSize();
    // Scales by extent - 1 so that the last pixel maps to 65535; x = 959 on a 1920-wide screen
    // gives 65535 / 1919 * 959 ≈ 32750.
    auto normalise = [](int value, int extent) { return static_cast<int32_t>((65535.0 / (extent - 1)) * value); };
    using namespace InputFlags;
    const Point target{origin.x + 37, origin.y + 61};
    Desktop().SendInput({InputRecord::Mouse(kMouseMove | kMouseAbsolute, normalise(target.x, screen.width),
                                            normalise(target.y, screen.height))});
    // The cursor must reach the exact target, or the click below would be recorded at another
    // client point.
    EXPECT_TRUE(driver.Eventually([&] { return Desktop().CursorPos() == target; }))
        << Desktop().CursorPos().x << "," << Desktop().CursorPos().y;
    // SendInput reports how many records were injected, here 1.
    EXPECT_EQ(Desktop().SendInput({InputRecord::Mouse(kMouseLeftDown)}), 1u);
    EXPECT_TRUE(driver.Eventually([&] { return (Desktop().AsyncKeyState(VirtualKey::kLeftButton) & 0x8000) != 0; }));
    Desktop().SendInput({InputRecord::Mouse(kMouseLeftUp)});
    EXPECT_TRUE(driver.Eventually([&] { return (Desktop().AsyncKeyState(VirtualKey::kLeftButton) & 0x8000) == 0; }));
    // Both records are expected at 37 and 61 pixels into the client area.
    const std::vector<ReceivedInput> clicks = driver.TakeInput(w, 2);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].kind, ReceivedInput::Kind::ButtonDown);
    EXPECT_EQ(clicks[0].button, 1);
    EXPECT_EQ(clicks[0].client, (Point{37, 61}));
    EXPECT_EQ(clicks[1].kind, ReceivedInput::Kind::ButtonUp);

    // Control is pressed and held while Space goes down and up, and is released only after its
    // down state has been seen, so the Space records see Control held.
    Desktop().SendInput({InputRecord::Key(VirtualKey::kControl), InputRecord::Key(VirtualKey::kSpace),
                         InputRecord::Key(VirtualKey::kSpace, kKeyUp)});
    EXPECT_TRUE(driver.Eventually([&] { return (Desktop().AsyncKeyState(VirtualKey::kControl) & 0x8000) != 0; }));
    Desktop().SendInput({InputRecord::Key(VirtualKey::kControl, kKeyUp)});
    const std::vector<ReceivedInput> keys = driver.TakeInput(w, 4);
    ASSERT_EQ(keys.size(), 4u);
    // The expected order is Control down, Space down, Space up, Control up: index 1 is Space
    // pressed with Control, and index 3 is Control's release.
    EXPECT_EQ(keys[1].kind, ReceivedInput::Kind::KeyDown);
    EXPECT_EQ(keys[1].virtualKey, VirtualKey::kSpace);
    EXPECT_TRUE(keys[1].control);
    EXPECT_EQ(keys[3].virtualKey, VirtualKey::kControl);
    EXPECT_EQ(keys[3].kind, ReceivedInput::Kind::KeyUp);
}

TEST_F(Win32PlatformTest, MinimisedHiddenAndVanishedWindowsAnswerAsSuch) {
    const WindowHandle w = Make("Wenzo going", {60, 60}, {120, 80}, 9);
    const WindowHandle other = Make("Wenzo staying", {300, 60}, {120, 80}, 10);
    ASSERT_TRUE(w && other);
    EXPECT_FALSE(Desktop().IsMinimized(w));
    driver.Minimise(w);
    EXPECT_TRUE(Desktop().IsMinimized(w));
    EXPECT_TRUE(Desktop().IsWindow(w));
    driver.Hide(other);
    EXPECT_FALSE(Desktop().IsWindowVisible(other));

    driver.Destroy(w);
    // Filled with a marker, so the check below shows that a failed WindowRect leaves its output
    // untouched.
    Rect rect{1, 2, 3, 4};
    EXPECT_FALSE(Desktop().IsWindow(w));
    EXPECT_FALSE(Desktop().IsWindowVisible(w));
    EXPECT_FALSE(Desktop().WindowRect(w, rect));
    EXPECT_EQ(rect, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(Desktop().WindowTitle(w), "");
    EXPECT_EQ(Desktop().WindowClass(w), "");
    EXPECT_TRUE(Desktop().ChildWindows(w).empty());
    EXPECT_FALSE(Desktop().SetForegroundWindow(w));
    EXPECT_EQ(IndexOf(w), -1);
}

TEST_F(Win32PlatformTest, SwappedButtonsAreReported) {
    driver.SetButtonsSwapped(true);
    // Desktop reads back the system setting the driver just changed; the driver puts back the
    // original at its end.
    EXPECT_TRUE(Desktop().ButtonsSwapped());
    driver.SetButtonsSwapped(false);
    EXPECT_FALSE(Desktop().ButtonsSwapped());
}

TEST_F(Win32PlatformTest, ScreenHasASizeAndADensity) {
    const Size screen = Desktop().ScreenSize();
    // The tests' display is expected to be exactly 1920 x 1080.
    EXPECT_EQ(screen, (Size{1920, 1080}));
    const Size dpi = Desktop().ScreenDensity();
    EXPECT_GE(dpi.width, 96);
    EXPECT_EQ(dpi.width, dpi.height);
    const uint32_t before = Desktop().TickCount();
    Desktop().Sleep(20);
    // Allows 5 ms of tick granularity below the 20 ms slept.
    EXPECT_GE(Desktop().TickCount() - before, 15u);
}

// The absolute coordinate for each pixel maps back onto that very pixel the way the system does
// (origin + d * extent / 65536, rounded down), on desktops of any size and origin.
TEST(Win32Normalise, EveryPixelIsReachedExactly) {
    struct Case {
        int origin;
        int extent;
    };
    // The cases include a desktop starting left of zero, one only 7 pixels wide, and one exactly
    // 65536 wide, where each absolute unit is one pixel.
    for (const Case c : {Case{0, 1920}, Case{0, 1080}, Case{-1280, 3200}, Case{0, 7}, Case{-300, 65536}}) {
        // Samples at most about 997 pixels per case: step 1 up to 1993 pixels wide, 3 for 3200, 65
        // for 65536.
        for (int p = c.origin; p < c.origin + c.extent; p += std::max(1, c.extent / 997)) {
            const int32_t d = Win32Platform::NormaliseOnto(p, c.origin, c.extent);
            ASSERT_GE(d, 0);
            ASSERT_LE(d, 65535);
            // Maps back as the system does: with origin -1280 and extent 3200, d = 32768 gives
            // -1280 + (32768 * 3200 >> 16) = -1280 + 1600 = 320.
            ASSERT_EQ(c.origin + static_cast<int>((static_cast<int64_t>(d) * c.extent) >> 16), p)
                << c.origin << "+" << c.extent;
        }
    }
}

}  // namespace
