/*
 * Checks the Wayland backend against a headless GNOME desktop whose only window is a pattern
 * window covering the screen. SetUpTestSuite starts the desktop, the pattern window and one
 * platform once, and stores any failure; SetUp then skips or fails each case before it runs, so
 * the cases use the shared statics without checks. The cases compare window queries and captures
 * with PatternColour, time reads of an unchanging screen, and confirm clicks and keys by waiting
 * for the window's log to report them. A separate test builds its own desktop without the session
 * variable to see how a missing portal is reported.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "HeadlessGnome.h"
#include "platform/wayland/WaylandPlatform.h"
#include "PatternColour.h"
#include "platform/Platform.h"
#include "platform/PlatformOptions.h"

// The Wayland backend against a real compositor: a headless mutter whose own remote-desktop
// interface stands in for the portal's dialog. One desktop and one pattern window serve all cases.
namespace {

// Upper bound for every wait on the desktop's programs: the window's "ready", each reported event,
// and the first correct frame.
constexpr auto kWait = std::chrono::seconds(20);

// A file not yet written reads as an empty string, so WaitForText simply keeps polling.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Re-reads the whole file every 20 ms, so the text matches anywhere in it, earlier lines included;
// true as soon as it appears, false once the timeout has passed.
bool WaitForText(const std::string& path, const std::string& text, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (ReadFile(path).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Maps a pixel onto the 0..65535 absolute range so that pixel 0 gives 0 and pixel extent-1 gives
// 65535; for an extent of 1920, pixel 959 gives 65535 / 1919 * 959 = 32750.4, truncated to 32750.
int32_t Normalise(int value, int extent) {
    return static_cast<int32_t>((65535.0 / (extent - 1)) * value);
}

// All state is static, so one desktop, window and platform serve every case of the suite.
class WaylandPlatformTest : public ::testing::Test {
protected:
    // Each failure returns early, leaving s_window or s_platform null and the reason either in the
    // desktop's error or in s_setupError, for SetUp to report.
    static void SetUpTestSuite() {
        s_desktop = new HeadlessGnome();
        if (!s_desktop->Ok()) {
            return;
        }
        s_window = new ChildProcess();
        s_windowLog = s_desktop->RuntimeDir() + "/pattern.log";
        // The window must have logged "ready" before the platform is created, so the backend
        // starts with it already on the screen.
        if (!s_desktop->StartClient(*s_window, {WENZO_PATTERN_WINDOW}, s_windowLog, {"QT_QPA_PLATFORM=wayland"}) ||
            !WaitForText(s_windowLog, "ready", kWait)) {
            s_setupError = "the pattern window did not show: " + ReadFile(s_windowLog);
            return;
        }
        // Set before CreatePlatform so the backend sees it when it is created; the portal test
        // below unsets it.
        setenv("WENZO_WAYLAND_SESSION", "mutter", 1);
        std::string error;
        // The suite owns the raw pointer and deletes it in TearDownTestSuite.
        s_platform = CreatePlatform("wayland", &error).release();
        if (s_platform == nullptr) {
            s_setupError = "no platform: " + error;
        }
    }
    // The platform goes first, then the window, then the desktop they run on; deleting the
    // pointers left null by an early return does nothing.
    static void TearDownTestSuite() {
        delete s_platform;
        s_platform = nullptr;
        delete s_window;
        s_window = nullptr;
        delete s_desktop;
        s_desktop = nullptr;
        unsetenv("WENZO_WAYLAND_SESSION");
    }
    // A desktop whose programs are missing skips the case; any other setup failure fails it here,
    // before the case touches s_platform.
    void SetUp() override {
        if (s_desktop->Missing()) {
            GTEST_SKIP() << s_desktop->Error();
        }
        ASSERT_TRUE(s_desktop->Ok()) << s_desktop->Error();
        ASSERT_TRUE(s_setupError.empty()) << s_setupError;
        ASSERT_EQ(s_platform->StartupProblem(), "");
    }

    // Sends a left click at a pixel of the shared screen and waits for the window's report of it.
    bool ClickAndSee(Point p) {
        const Size size = s_platform->ScreenSize();
        // The window's log line for a press at that pixel, which WaitForText looks for.
        const std::string expected = "press " + std::to_string(p.x) + " " + std::to_string(p.y) + " 1";
        // Move, press and release go in one batch, so the button acts at the new absolute
        // position.
        s_platform->SendInput({InputRecord::Mouse(InputFlags::kMouseMove | InputFlags::kMouseAbsolute,
                                                  Normalise(p.x, size.width), Normalise(p.y, size.height)),
                               InputRecord::Mouse(InputFlags::kMouseLeftDown),
                               InputRecord::Mouse(InputFlags::kMouseLeftUp)});
        return WaitForText(s_windowLog, expected, kWait);
    }

    static inline HeadlessGnome* s_desktop = nullptr;
    static inline ChildProcess* s_window = nullptr;
    static inline Platform* s_platform = nullptr;
    static inline std::string s_windowLog;
    static inline std::string s_setupError;
};

TEST_F(WaylandPlatformTest, TheSharedMonitorIsTheOneWindowAndItsPixelsAreTheScreens) {
    EXPECT_EQ(s_platform->Name(), "wayland");
    EXPECT_EQ(s_platform->ScreenSize(), (Size{HeadlessGnome::kWidth, HeadlessGnome::kHeight}));
    const auto windows = s_platform->TopLevelWindows();
    // The backend reports the shared monitor as exactly one window covering the whole screen.
    ASSERT_EQ(windows.size(), 1u);
    Rect rect;
    ASSERT_TRUE(s_platform->WindowRect(windows[0], rect));
    EXPECT_EQ(rect, (Rect{0, 0, HeadlessGnome::kWidth, HeadlessGnome::kHeight}));
    EXPECT_EQ(s_platform->WindowFromPoint({5, 5}), windows[0]);
    EXPECT_EQ(s_platform->ForegroundWindow(), windows[0]);

    // The pattern may take a frame or two to reach the stream after the window first showed.
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    // The loop ends once the last pixel shows the pattern or the wait runs out; on a timeout the
    // full comparison below reports the mismatches.
    const Point corner{HeadlessGnome::kWidth - 1, HeadlessGnome::kHeight - 1};
    Bitmap whole;
    for (;;) {
        whole = s_platform->CaptureScreen({0, 0, HeadlessGnome::kWidth, HeadlessGnome::kHeight});
        if (whole.Pixel(corner.x, corner.y) == PatternColour(corner.x, corner.y) ||
            std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(whole.Width(), HeadlessGnome::kWidth);
    // Mismatches are counted rather than asserted one by one, so a wrong frame gives one failure,
    // with the first pixel printed in hex as a clue.
    int wrong = 0;
    for (int y = 0; y < whole.Height(); ++y) {
        for (int x = 0; x < whole.Width(); ++x) {
            wrong += whole.Pixel(x, y) != PatternColour(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0) << "first pixel read 0x" << std::hex << whole.Pixel(0, 0);
}

TEST_F(WaylandPlatformTest, RectanglesAreReadAtTheirPlaceAndBlackOutsideTheScreen) {
    struct Case {
        const char* name;
        Rect rect;
    };
    // Each rectangle's corners reach past the screen differently; for {-8, -6, 12, 10} the bitmap
    // is 20 by 16 and its pixel (0, 0) lies at screen (-8, -6), so it must read 0.
    const Case cases[] = {
        {"inside", {301, 517, 340, 560}},
        {"over the right edge", {1900, 100, 1940, 120}},
        {"over the top-left corner", {-8, -6, 12, 10}},
        {"entirely off the screen", {2000, 2000, 2010, 2004}},
    };
    for (const Case& c : cases) {
        const Bitmap bitmap = s_platform->CaptureScreen(c.rect);
        ASSERT_EQ(bitmap.Width(), c.rect.Width()) << c.name;
        ASSERT_EQ(bitmap.Height(), c.rect.Height()) << c.name;
        for (int y = 0; y < bitmap.Height(); ++y) {
            for (int x = 0; x < bitmap.Width(); ++x) {
                const int sx = c.rect.left + x;
                const int sy = c.rect.top + y;
                // Pixels outside the screen must be black (0); those inside must match the pattern
                // at the same screen position.
                const bool on = sx >= 0 && sy >= 0 && sx < HeadlessGnome::kWidth && sy < HeadlessGnome::kHeight;
                ASSERT_EQ(bitmap.Pixel(x, y), on ? PatternColour(sx, sy) : 0u) << c.name << " at " << sx << "," << sy;
            }
        }
    }
    // Left equals right here, so the rectangle has no width and the capture comes back empty.
    EXPECT_TRUE(s_platform->CaptureScreen({10, 10, 10, 20}).Empty());
}

TEST_F(WaylandPlatformTest, AStillScreenIsReadFromTheLastFrame) {
    // Nothing changes on the screen, so no frame arrives; reads must not wait for one.
    const auto start = std::chrono::steady_clock::now();
    // Twenty reads in under five seconds: each must come from the frame already held rather than
    // wait for a new one.
    for (int i = 0; i < 20; ++i) {
        const Bitmap bitmap = s_platform->CaptureScreen({700, 300, 710, 310});
        // Pixel (3, 4) of a capture starting at (700, 300) is screen pixel (703, 304).
        ASSERT_EQ(bitmap.Pixel(3, 4), PatternColour(703, 304));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(WaylandPlatformTest, ClicksArriveAtThePixelsAimedAt) {
    // Both screen corners are included, so both ends of Normalise's range are checked.
    const Point points[] = {{960, 540}, {0, 0},    {HeadlessGnome::kWidth - 1, HeadlessGnome::kHeight - 1},
                            {37, 1001}, {1500, 3}, {641, 222}};
    for (const Point p : points) {
        EXPECT_TRUE(ClickAndSee(p)) << p.x << "," << p.y << ":\n" << ReadFile(s_windowLog);
    }
    // The pointer stays where the program put it, as the program reads it back.
    EXPECT_EQ(s_platform->CursorPos(), (Point{641, 222}));
}

TEST_F(WaylandPlatformTest, KeysArriveByKeysymWithTheirModifiers) {
    // Keys go to the window with the keyboard focus: the click gives it to the pattern window.
    ASSERT_TRUE(ClickAndSee({800, 600}));
    // Control goes down before the digit and up after it, so the digit is reported with the
    // modifier.
    s_platform->SendInput({InputRecord::Key(VirtualKey::kControl), InputRecord::Key(VirtualKey::kDigit0),
                           InputRecord::Key(VirtualKey::kDigit0, InputFlags::kKeyUp),
                           InputRecord::Key(VirtualKey::kControl, InputFlags::kKeyUp)});
    EXPECT_TRUE(WaitForText(s_windowLog, "key 30 ctrl", kWait)) << ReadFile(s_windowLog);
    s_platform->SendInput(
        {InputRecord::Key(VirtualKey::kSpace), InputRecord::Key(VirtualKey::kSpace, InputFlags::kKeyUp)});
    // The trailing newline ends the match at the end of the line, so a report that carries a
    // modifier does not count.
    EXPECT_TRUE(WaitForText(s_windowLog, "key 20\n", kWait)) << ReadFile(s_windowLog);
    // After its key-up in the first batch, Control must read as released.
    EXPECT_EQ(s_platform->AsyncKeyState(VirtualKey::kControl), 0) << "a key was left pressed";
}

TEST(WaylandPortal, ASessionWithoutAPortalSaysSoPlainly) {
    HeadlessGnome desktop;
    if (desktop.Missing()) {
        GTEST_SKIP() << desktop.Error();
    }
    ASSERT_TRUE(desktop.Ok()) << desktop.Error();
    // This private bus has mutter but no xdg-desktop-portal.
    unsetenv("WENZO_WAYLAND_SESSION");
    std::string error;
    const std::unique_ptr<Platform> platform = CreatePlatform("wayland", &error);
    // Creation still succeeds; the problem is reported through StartupProblem, and every query
    // then gives an empty or zero answer: no windows, no foreground window, no input sent, a black
    // capture.
    ASSERT_NE(platform, nullptr) << error;
    EXPECT_NE(platform->StartupProblem().find("no desktop portal"), std::string::npos) << platform->StartupProblem();
    EXPECT_EQ(platform->StartupProblemInBrief(), WaylandPlatform::kUnavailableBrief);
    EXPECT_TRUE(platform->TopLevelWindows().empty());
    EXPECT_EQ(platform->ForegroundWindow(), 0u);
    EXPECT_EQ(platform->SendInput({InputRecord::Key(VirtualKey::kSpace)}), 0u);
    EXPECT_EQ(platform->CaptureScreen({0, 0, 4, 4}).Pixel(1, 1), 0u);
}

}  // namespace
