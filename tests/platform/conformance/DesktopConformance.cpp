/*
 * Parameterised conformance suite that runs the same desktop checks against each backend. For
 * every test, SetUp builds a driver from the DesktopBackend parameter. The driver creates test
 * windows filled with a pattern chosen by a seed, moves, hides, minimises and destroys them, and
 * reports the input they received; Desktop() is the Platform under test. When a backend cannot do
 * something, Lacks returns the reason, and a test either skips or records it as the "gap" property
 * and checks what remains. Changes on a real desktop may land later, so results that follow a
 * change are polled with driver->Eventually.
 */
#include "DesktopConformance.h"

#include <algorithm>
#include <functional>
#include <vector>

// make may return no driver. With skip set, the reason skips the test; otherwise the ASSERT below
// fails it. GTEST_SKIP returns from SetUp, so the ASSERT runs only when a skip was not asked for.
void DesktopConformance::SetUp() {
    std::string why;
    bool skip = false;
    driver = GetParam().make(why, skip);
    if (!driver && skip) {
        GTEST_SKIP() << why;
    }
    ASSERT_TRUE(driver) << why;
}

// Releases the driver at the end of each test; SetUp makes a new one for the next.
void DesktopConformance::TearDown() {
    driver.reset();
}

// Uses EXPECT, not ASSERT, so the test goes on and callers decide by asserting on the returned
// handle; 0 means no window.
WindowHandle DesktopConformance::Make(const std::string& title, Point origin, Size size, int seed) {
    const WindowHandle w = driver->CreateWindow({title, origin, size, seed});
    EXPECT_NE(w, 0u) << "cannot make the window " << title;
    return w;
}

// Names each instance of the parameterised tests after its backend.
std::string BackendName(const testing::TestParamInfo<DesktopBackend>& info) {
    return info.param.name;
}

namespace {

using Kind = ReceivedInput::Kind;

// Returns list.size() when w is absent, so an absent window compares as below every listed one,
// and Listed checks the index against the size.
size_t IndexOf(const std::vector<WindowHandle>& list, WindowHandle w) {
    return static_cast<size_t>(std::find(list.begin(), list.end(), w) - list.begin());
}

bool Listed(Platform& desktop, WindowHandle w) {
    const auto list = desktop.TopLevelWindows();
    return IndexOf(list, w) < list.size();
}

Point Offset(Point p, int dx, int dy) {
    return {p.x + dx, p.y + dy};
}

// Screen pixel to absolute pointer units the way the program computes them.
int32_t Normalize(int pixel, int extent) {
    // For example, pixel 1919 of 1920 gives 65535/1919*1919 = 65535, the top of the range.
    return static_cast<int32_t>(65535.0 / (extent - 1) * pixel);
}

InputRecord MoveTo(Point p, Size screen) {
    using namespace InputFlags;
    // One absolute move record for p, each axis scaled by its own screen extent.
    return InputRecord::Mouse(kMouseMove | kMouseAbsolute, Normalize(p.x, screen.width), Normalize(p.y, screen.height));
}

// Builds the expected record of a button event at a client-area point, for comparing against what
// the driver reports.
ReceivedInput Button(Kind kind, int button, Point client) {
    ReceivedInput input;
    input.kind = kind;
    input.button = button;
    input.client = client;
    return input;
}

// Reads one screen pixel through a 1x1 capture.
uint32_t ScreenPixel(Platform& desktop, Point p) {
    return desktop.CaptureScreen({p.x, p.y, p.x + 1, p.y + 1}).Pixel(0, 0);
}

// Pixels of a capture of `area` that are wrong: black off the screen, the window's pattern inside
// its client area; anything else on the screen may show whatever the desktop shows there.
int Mismatches(const Bitmap& capture, const Rect& area, Size screen, Point clientOrigin, Size client, int seed) {
    // Each capture pixel (x,y) is screen point area.left+x, area.top+y. For area.left = -20,
    // column 0 is off the screen and must be 0. On-screen pixels outside the client area are not
    // counted.
    int wrong = 0;
    for (int y = 0; y < capture.Height(); ++y) {
        for (int x = 0; x < capture.Width(); ++x) {
            const Point p{area.left + x, area.top + y};
            const Point c{p.x - clientOrigin.x, p.y - clientOrigin.y};
            if (p.x < 0 || p.y < 0 || p.x >= screen.width || p.y >= screen.height) {
                wrong += capture.Pixel(x, y) != 0;
            } else if (c.x >= 0 && c.y >= 0 && c.x < client.width && c.y < client.height) {
                // Inside the client area, the expected colour is the pattern at the
                // client-relative point c for this seed.
                wrong += capture.Pixel(x, y) != PatternPixel(seed, c.x, c.y);
            }
        }
    }
    return wrong;
}

}  // namespace

TEST_P(DesktopConformance, WindowsAreListedTopmostFirstAndBroughtToFront) {
    // Either gap makes the whole test meaningless, so it skips on the first one found.
    for (const DesktopGap needed : {DesktopGap::WindowList, DesktopGap::Foreground}) {
        if (const std::string gap = driver->Lacks(needed); !gap.empty()) {
            GTEST_SKIP() << gap;
        }
    }
    // Created in the order a, b, c, so c is expected topmost and in front.
    const WindowHandle a = Make("Conformance A", {60, 60}, {240, 160}, 1);
    const WindowHandle b = Make("Conformance B", {120, 110}, {240, 160}, 2);
    const WindowHandle c = Make("Conformance C", {180, 160}, {240, 160}, 3);
    ASSERT_TRUE(a && b && c);
    auto list = Desktop().TopLevelWindows();
    EXPECT_LT(IndexOf(list, c), IndexOf(list, b));
    EXPECT_LT(IndexOf(list, b), IndexOf(list, a));
    // Checks that a is in the list at all, since a missing window would give an index equal to the
    // size.
    ASSERT_LT(IndexOf(list, a), list.size());
    EXPECT_EQ(Desktop().ForegroundWindow(), c);

    EXPECT_EQ(Desktop().WindowTitle(a), "Conformance A");
    EXPECT_EQ(Desktop().WindowClass(a), kTestWindowClass);
    EXPECT_EQ(Desktop().FindWindow(kTestWindowClass, "Conformance B"), b);
    // An empty class matches on the title alone.
    EXPECT_EQ(Desktop().FindWindow("", "Conformance C"), c);
    EXPECT_EQ(Desktop().FindWindow(kTestWindowClass, "No such window"), 0u);
    EXPECT_EQ(Desktop().Parent(a), Desktop().DesktopWindow());
    Rect screen;
    // The desktop window's rectangle is the whole screen.
    EXPECT_TRUE(Desktop().WindowRect(Desktop().DesktopWindow(), screen));
    EXPECT_EQ(screen, (Rect{0, 0, Desktop().ScreenSize().width, Desktop().ScreenSize().height}));
    EXPECT_TRUE(Desktop().IsWindowVisible(a));
    EXPECT_FALSE(Desktop().IsMinimized(a));

    ASSERT_TRUE(Desktop().SetForegroundWindow(a));
    EXPECT_EQ(Desktop().ForegroundWindow(), a);
    // The change of order may be reported late, so it is polled. a must move above c, while c
    // stays above b.
    EXPECT_TRUE(driver->Eventually([&] {
        list = Desktop().TopLevelWindows();
        return IndexOf(list, a) < IndexOf(list, c) && IndexOf(list, c) < IndexOf(list, b);
    })) << "bringing a window to the front raises it above the others, which keep their order";
}

TEST_P(DesktopConformance, OuterRectangleHoldsTheClientAreaAndMovesWithIt) {
    if (const std::string gap = driver->Lacks(DesktopGap::PlacingWindows); !gap.empty()) {
        GTEST_SKIP() << gap;
    }
    const Size client{300, 200};
    const WindowHandle w = Make("Conformance frame", {200, 150}, client, 1);
    ASSERT_TRUE(w);
    // The client area must sit exactly at the requested origin; the frame around it may differ
    // between backends.
    const Point origin = driver->ClientOrigin(w);
    EXPECT_EQ(origin, (Point{200, 150}));
    Rect outer;
    ASSERT_TRUE(Desktop().WindowRect(w, outer));
    EXPECT_LE(outer.left, origin.x);
    EXPECT_LE(outer.top, origin.y);
    EXPECT_GE(outer.right, origin.x + client.width);
    EXPECT_GE(outer.bottom, origin.y + client.height);
    // A frame, however drawn, is a few pixels wide and a title bar high, not a second window.
    EXPECT_LE(origin.x - outer.left, 64);
    EXPECT_LE(origin.y - outer.top, 64);
    EXPECT_LE(outer.right - (origin.x + client.width), 64);
    EXPECT_LE(outer.bottom - (origin.y + client.height), 64);

    // Moving by (60,40) must shift the outer rectangle by the same amount, keeping the frame's
    // size.
    driver->Move(w, {260, 190});
    EXPECT_EQ(driver->ClientOrigin(w), (Point{260, 190}));
    Rect moved;
    ASSERT_TRUE(Desktop().WindowRect(w, moved));
    EXPECT_EQ(moved, (Rect{outer.left + 60, outer.top + 40, outer.right + 60, outer.bottom + 40}));
}

TEST_P(DesktopConformance, WindowAtAPointIsTheTopmostWindowThere) {
    if (const std::string gap = driver->Lacks(DesktopGap::WindowList); !gap.empty()) {
        GTEST_SKIP() << gap;
    }
    const WindowHandle under = Make("Conformance under", {100, 100}, {300, 200}, 1);
    const WindowHandle over = Make("Conformance over", {250, 200}, {300, 200}, 2);
    ASSERT_TRUE(under && over);
    // (270,220) is in both windows. (110,110) lies in `under` only, which is checked against
    // over's outer rectangle because its frame may reach past its client area.
    const Point overlap{270, 220};
    const Point onlyUnder{110, 110};
    Rect rect;
    ASSERT_TRUE(Desktop().WindowRect(over, rect));
    ASSERT_FALSE(rect.Contains(onlyUnder));
    const Size screen = Desktop().ScreenSize();

    EXPECT_EQ(Desktop().WindowFromPoint(overlap), over);
    EXPECT_EQ(Desktop().WindowFromPoint(onlyUnder), under);
    // The bottom-right corner is taken to be bare desktop, since no test window reaches it here.
    EXPECT_EQ(Desktop().WindowFromPoint({screen.width - 3, screen.height - 3}), 0u) << "bare desktop";
    // Over's client starts at (250,200), so the overlap shows pattern 2 at client point (20,20).
    EXPECT_EQ(ScreenPixel(Desktop(), overlap), PatternPixel(2, 20, 20));

    ASSERT_TRUE(Desktop().SetForegroundWindow(under));
    EXPECT_TRUE(driver->Eventually([&] { return Desktop().WindowFromPoint(overlap) == under; }));
    // Under's client starts at (100,100), so once raised, the overlap shows pattern 1 at
    // (170,120).
    EXPECT_TRUE(driver->Eventually([&] { return ScreenPixel(Desktop(), overlap) == PatternPixel(1, 170, 120); }))
        << "the window brought to the front shows where it overlaps";
}

// A window that goes away in any of the ways a window can is no longer hit at its place, no longer
// seen there, and no longer the foreground window: the foreground passes to the one below.
TEST_P(DesktopConformance, AWindowThatGoesAwayIsNeitherHitNorSeenNorInFront) {
    for (const DesktopGap needed : {DesktopGap::WindowList, DesktopGap::Foreground}) {
        if (const std::string gap = driver->Lacks(needed); !gap.empty()) {
            GTEST_SKIP() << gap;
        }
    }
    // One case per way of going away. Each makes a fresh pair of windows and destroys them at the
    // end, so every case starts with `over` in front.
    enum class Away { Minimised, Hidden, Destroyed };
    const struct {
        const char* name;
        Away how;
    } cases[] = {{"minimised", Away::Minimised}, {"hidden", Away::Hidden}, {"destroyed", Away::Destroyed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowHandle under = Make(std::string("Conformance stays ") + c.name, {100, 100}, {300, 200}, 1);
        const WindowHandle over = Make(std::string("Conformance goes ") + c.name, {250, 200}, {300, 200}, 2);
        ASSERT_TRUE(under && over);
        // The window made last must be in front before it goes away; otherwise the checks below
        // would prove nothing.
        ASSERT_EQ(Desktop().ForegroundWindow(), over);
        const Point overlap{270, 220};
        switch (c.how) {
            case Away::Minimised:
                driver->Minimise(over);
                EXPECT_TRUE(Desktop().IsMinimized(over));
                EXPECT_TRUE(Desktop().IsWindow(over));
                EXPECT_TRUE(Listed(Desktop(), over)) << "minimised windows stay in the list";
                break;
            // A hidden window is not visible and not minimised, yet it still exists.
            case Away::Hidden:
                driver->Hide(over);
                EXPECT_FALSE(Desktop().IsWindowVisible(over));
                EXPECT_FALSE(Desktop().IsMinimized(over));
                EXPECT_TRUE(Desktop().IsWindow(over));
                break;
            case Away::Destroyed:
                driver->Destroy(over);
                EXPECT_FALSE(Desktop().IsWindow(over));
                break;
        }
        // Hit-testing must pass to `under` at once, with no polling.
        EXPECT_EQ(Desktop().WindowFromPoint(overlap), under);
        // Pixels and foreground are checked only where the backend hands the foreground on;
        // otherwise the gap is recorded and the case goes on.
        if (const std::string gap = driver->Lacks(DesktopGap::ForegroundPassesOnWhenAWindowGoes); gap.empty()) {
            EXPECT_TRUE(
                driver->Eventually([&] { return ScreenPixel(Desktop(), overlap) == PatternPixel(1, 170, 120); }));
            EXPECT_TRUE(driver->Eventually([&] { return Desktop().ForegroundWindow() == under; }));
        } else {
            RecordProperty("gap", gap);
        }
        if (c.how == Away::Minimised) {
            // Bringing it to the front brings it back.
            EXPECT_TRUE(Desktop().SetForegroundWindow(over));
            EXPECT_TRUE(driver->Eventually([&] { return !Desktop().IsMinimized(over); }));
            EXPECT_EQ(Desktop().ForegroundWindow(), over);
            EXPECT_TRUE(Desktop().IsWindowVisible(over));
            EXPECT_TRUE(driver->Eventually([&] { return Desktop().WindowFromPoint(overlap) == over; }));
        }
        // A destroyed `over` is not destroyed a second time.
        driver->Destroy(under);
        if (c.how != Away::Destroyed) {
            driver->Destroy(over);
        }
    }
}

TEST_P(DesktopConformance, CaptureShowsTheWindowsPixelsExactlyAndBlackOffTheScreen) {
    const Size screen = Desktop().ScreenSize();
    // Without window placement, the window fills the screen and its origin is (0,0).
    const std::string unplaced = driver->Lacks(DesktopGap::PlacingWindows);
    // Touching the bottom-right corner of the screen (its frame may reach beyond it), or the whole
    // screen where windows cannot be placed.
    const Size client = unplaced.empty() ? Size{64, 48} : screen;
    // The client area ends at the screen's bottom-right corner, so the edge rows capture its
    // pixels and black beside them.
    const Point origin{screen.width - client.width, screen.height - client.height};
    const WindowHandle w = Make("Conformance pattern", origin, client, 7);
    ASSERT_TRUE(w);
    ASSERT_EQ(driver->ClientOrigin(w), origin);
    struct Row {
        const char* name;
        Rect rect;
    };
    // Every row keeps the requested size, even one wholly or partly off the screen; Mismatches
    // then checks black off the screen and pattern 7 inside the client area.
    const Row rows[] = {
        {"the client area", {origin.x, origin.y, origin.x + client.width, origin.y + client.height}},
        {"inside it", {origin.x + 3, origin.y + 5, origin.x + 40, origin.y + 30}},
        {"over the right and bottom edges", {origin.x + 20, origin.y + 10, screen.width + 30, screen.height + 25}},
        {"wholly off the screen", {screen.width + 5, 10, screen.width + 50, 40}},
        {"over the top-left corner", {-20, -10, 10, 5}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Bitmap capture = Desktop().CaptureScreen(row.rect);
        ASSERT_EQ(capture.Width(), row.rect.Width());
        ASSERT_EQ(capture.Height(), row.rect.Height());
        EXPECT_EQ(Mismatches(capture, row.rect, screen, origin, client, 7), 0);
    }
    // A zero-width capture is empty.
    EXPECT_TRUE(Desktop().CaptureScreen({10, 10, 10, 50}).Empty());
    // The drag check needs placement, so the gap is recorded and the test ends here.
    if (!unplaced.empty()) {
        RecordProperty("gap", unplaced);
        return;
    }

    // A window dragged partly off the screen shows the rest of its pixels where they are.
    const Point dragged{-20, -15};
    driver->Move(w, dragged);
    ASSERT_EQ(driver->ClientOrigin(w), dragged);
    Rect outer;
    ASSERT_TRUE(Desktop().WindowRect(w, outer));
    EXPECT_LE(outer.left, dragged.x) << "an outer rectangle is not cut at the screen's edge";
    EXPECT_LE(outer.top, dragged.y);
    const Rect area{-30, -25, 60, 45};
    EXPECT_TRUE(driver->Eventually(
        [&] { return Mismatches(Desktop().CaptureScreen(area), area, screen, dragged, client, 7) == 0; }));
}

TEST_P(DesktopConformance, ClicksArriveAtTheirPointInTheClientArea) {
    // Mouse input goes to the window under the pointer, which need not be the one in front (where
    // a second window can be put beside it).
    const WindowHandle w = Make("Conformance clicks", {200, 150}, {300, 200}, 1);
    ASSERT_TRUE(w);
    if (const std::string gap = driver->Lacks(DesktopGap::PlacingWindows); gap.empty()) {
        // A second window is put in front beside w, so delivery must follow the pointer and not
        // the foreground.
        ASSERT_TRUE(Make("Conformance in front", {600, 150}, {200, 200}, 2));
        ASSERT_NE(Desktop().ForegroundWindow(), w);
    } else {
        RecordProperty("gap", gap);
    }
    const Point origin = driver->ClientOrigin(w);
    const Size screen = Desktop().ScreenSize();
    using namespace InputFlags;
    const struct {
        const char* name;
        uint32_t down;
        uint32_t up;
        int button;
        Point at;
    } rows[] = {
        {"left", kMouseLeftDown, kMouseLeftUp, 1, {37, 23}},
        {"right", kMouseRightDown, kMouseRightUp, 3, {0, 0}},
        {"middle", kMouseMiddleDown, kMouseMiddleUp, 2, {299, 199}},
    };
    // Called before sending and its result discarded, so the later calls compare only what the
    // rows send.
    driver->TakeInput(w, 0);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Point target = Offset(origin, row.at.x, row.at.y);
        // SendInput returns how many records it took, so 3 means none was dropped.
        EXPECT_EQ(
            Desktop().SendInput({MoveTo(target, screen), InputRecord::Mouse(row.down), InputRecord::Mouse(row.up)}),
            3u);
        // Events must arrive at the client point that was aimed at, which shows the pixel-to-units
        // scaling is exact.
        EXPECT_EQ(driver->TakeInput(w, 2), (std::vector<ReceivedInput>{Button(Kind::ButtonDown, row.button, row.at),
                                                                       Button(Kind::ButtonUp, row.button, row.at)}));
        EXPECT_EQ(Desktop().CursorPos(), target);
    }
}

TEST_P(DesktopConformance, KeysArriveAtTheForegroundWindowOnly) {
    const WindowHandle front = Make("Conformance keys", {100, 100}, {200, 150}, 1);
    ASSERT_TRUE(front);
    // A second window, not in front, to see that it gets none, where there can be two.
    const std::string single = driver->Lacks(DesktopGap::PlacingWindows);
    // The second window exists only where two can be placed; otherwise it is 0 and the gap is
    // recorded at the end.
    const WindowHandle other = single.empty() ? Make("Conformance no keys", {400, 100}, {200, 150}, 2) : 0;
    ASSERT_TRUE(other || !single.empty());
    ASSERT_TRUE(Desktop().SetForegroundWindow(front));
    // Results are discarded, as in the clicks test, so only the keys sent below are compared.
    driver->TakeInput(front, 0);
    if (other) {
        driver->TakeInput(other, 0);
    }

    using InputFlags::kKeyUp;
    EXPECT_EQ(Desktop().SendInput({InputRecord::Key(VirtualKey::kSpace), InputRecord::Key(VirtualKey::kSpace, kKeyUp)}),
              2u);
    auto received = driver->TakeInput(front, 2);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].kind, Kind::KeyDown);
    EXPECT_EQ(received[0].virtualKey, VirtualKey::kSpace);
    EXPECT_EQ(received[1].kind, Kind::KeyUp);
    EXPECT_EQ(received[1].virtualKey, VirtualKey::kSpace);

    // The zoom reset's chord, sent as four calls of one record each.
    for (const auto& record :
         {InputRecord::Key(VirtualKey::kControl), InputRecord::Key(VirtualKey::kDigit0),
          InputRecord::Key(VirtualKey::kDigit0, kKeyUp), InputRecord::Key(VirtualKey::kControl, kKeyUp)}) {
        EXPECT_EQ(Desktop().SendInput({record}), 1u);
    }
    received = driver->TakeInput(front, 4);
    ASSERT_EQ(received.size(), 4u);
    const std::pair<Kind, int> expected[] = {{Kind::KeyDown, VirtualKey::kControl},
                                             {Kind::KeyDown, VirtualKey::kDigit0},
                                             {Kind::KeyUp, VirtualKey::kDigit0},
                                             {Kind::KeyUp, VirtualKey::kControl}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(received[i].kind, expected[i].first) << i;
        EXPECT_EQ(received[i].virtualKey, expected[i].second) << i;
    }
    // The Control flag on the '0' key-down shows the held state carried across separate SendInput
    // calls.
    EXPECT_TRUE(received[1].control) << "'0' arrives with Control held";
    // Control was released last, so it is no longer held.
    EXPECT_EQ(Desktop().AsyncKeyState(VirtualKey::kControl), 0);
    if (other) {
        EXPECT_TRUE(driver->TakeInput(other, 0).empty());
    } else {
        RecordProperty("gap", single);
    }
}

TEST_P(DesktopConformance, HeldButtonsAndKeysShowAndThePointerLandsOnExactPixels) {
    using namespace InputFlags;
    const Size screen = Desktop().ScreenSize();
    Desktop().SetCursorPos({123, 456});
    EXPECT_EQ(Desktop().CursorPos(), (Point{123, 456}));
    // SetCursorPos clamps to the screen: (-50, h+99) becomes (0, h-1).
    Desktop().SetCursorPos({-50, screen.height + 99});
    EXPECT_EQ(Desktop().CursorPos(), (Point{0, screen.height - 1})) << "the pointer stays on the screen";
    // Absolute moves must land exactly on both corners and on a point on the middle column.
    for (const Point p : {Point{0, 0}, Point{screen.width - 1, screen.height - 1}, Point{screen.width / 2, 1}}) {
        EXPECT_EQ(Desktop().SendInput({MoveTo(p, screen)}), 1u);
        EXPECT_EQ(Desktop().CursorPos(), p);
    }

    const struct {
        const char* name;
        uint32_t down;
        uint32_t up;
        int key;
        int other;
        bool primary;
    } buttons[] = {
        {"left", kMouseLeftDown, kMouseLeftUp, VirtualKey::kLeftButton, VirtualKey::kRightButton, true},
        {"right", kMouseRightDown, kMouseRightUp, VirtualKey::kRightButton, VirtualKey::kLeftButton, false},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(Desktop().AsyncKeyState(b.key), 0);
        Desktop().SendInput({InputRecord::Mouse(b.down)});
        EXPECT_TRUE(Desktop().AsyncKeyState(b.key) & 0x8000);
        EXPECT_EQ(Desktop().AsyncKeyState(b.other), 0);
        EXPECT_EQ(Desktop().PrimaryButtonDown(), b.primary);
        Desktop().SendInput({InputRecord::Mouse(b.up)});
        EXPECT_EQ(Desktop().AsyncKeyState(b.key), 0);
        EXPECT_FALSE(Desktop().PrimaryButtonDown());
    }
    // A key-down alone leaves the key held until its key-up is sent.
    Desktop().SendInput({InputRecord::Key(VirtualKey::kControl)});
    EXPECT_TRUE(Desktop().AsyncKeyState(VirtualKey::kControl) & 0x8000);
    Desktop().SendInput({InputRecord::Key(VirtualKey::kControl, kKeyUp)});
    EXPECT_EQ(Desktop().AsyncKeyState(VirtualKey::kControl), 0);
}

TEST_P(DesktopConformance, SwappedButtonsAreReportedAndTheDesktopAppliesTheSwap) {
    // The swap must be reported before its effect on injected clicks can be tested; each gap skips
    // the part that needs it.
    if (const std::string gap = driver->Lacks(DesktopGap::ButtonSwapSetting); !gap.empty()) {
        GTEST_SKIP() << gap;
    }
    const WindowHandle w = Make("Conformance left-handed", {200, 150}, {300, 200}, 1);
    ASSERT_TRUE(w);
    ASSERT_TRUE(Desktop().SetForegroundWindow(w));
    EXPECT_FALSE(Desktop().ButtonsSwapped());
    driver->SetButtonsSwapped(true);
    EXPECT_TRUE(Desktop().ButtonsSwapped());
    if (const std::string gap = driver->Lacks(DesktopGap::SwapAppliedToInjectedButtons); !gap.empty()) {
        GTEST_SKIP() << gap;
    }

    // The primary button of a swapped mouse is the physical right one: the program sends that, and
    // the window sees a primary click.
    using namespace InputFlags;
    const Point at{40, 30};
    driver->TakeInput(w, 0);
    Desktop().SendInput({MoveTo(Offset(driver->ClientOrigin(w), at.x, at.y), Desktop().ScreenSize()),
                         InputRecord::Mouse(kMouseRightDown)});
    EXPECT_TRUE(Desktop().AsyncKeyState(VirtualKey::kRightButton) & 0x8000) << "held state is physical";
    EXPECT_EQ(Desktop().AsyncKeyState(VirtualKey::kLeftButton), 0);
    EXPECT_TRUE(Desktop().PrimaryButtonDown()) << "the right button is the primary one";
    Desktop().SendInput({InputRecord::Mouse(kMouseRightUp)});
    EXPECT_FALSE(Desktop().PrimaryButtonDown());
    // The window sees button 1, the number the clicks test uses for the left button, though the
    // physical right one was sent.
    EXPECT_EQ(driver->TakeInput(w, 2),
              (std::vector<ReceivedInput>{Button(Kind::ButtonDown, 1, at), Button(Kind::ButtonUp, 1, at)}));

    // Turns the swap off again so the left button is primary once more.
    driver->SetButtonsSwapped(false);
    EXPECT_FALSE(Desktop().ButtonsSwapped());
}

TEST_P(DesktopConformance, VanishedWindowsAnswerAsNoWindow) {
    if (const std::string gap = driver->Lacks(DesktopGap::WindowList); !gap.empty()) {
        GTEST_SKIP() << gap;
    }
    const WindowHandle a = Make("Conformance first", {60, 60}, {200, 150}, 1);
    const WindowHandle gone = Make("Conformance gone", {160, 120}, {200, 150}, 2);
    const WindowHandle c = Make("Conformance last", {260, 180}, {200, 150}, 3);
    ASSERT_TRUE(a && gone && c);
    // Taken before the destroy, so it holds a stale handle for the loop below.
    const auto before = Desktop().TopLevelWindows();
    Rect rect;
    ASSERT_TRUE(Desktop().WindowRect(gone, rect));
    const Point inside{rect.left + 20, rect.top + 20};
    driver->Destroy(gone);

    // Results are ignored; each query on every old handle must simply return.
    for (WindowHandle w : before) {  // stale handles among them: answers, never a crash
        Rect r;
        Desktop().WindowTitle(w);
        Desktop().WindowClass(w);
        Desktop().WindowRect(w, r);
        Desktop().IsWindowVisible(w);
        Desktop().IsMinimized(w);
        Desktop().Parent(w);
        Desktop().ChildWindows(w);
        Desktop().ShellWindowKind(w);
    }
    // A destroyed window gives the empty answer for each query: false, "", 0, no children,
    // ShellKind::None.
    EXPECT_FALSE(Desktop().IsWindow(gone));
    EXPECT_FALSE(Desktop().WindowRect(gone, rect));
    EXPECT_EQ(Desktop().WindowTitle(gone), "");
    EXPECT_EQ(Desktop().WindowClass(gone), "");
    EXPECT_FALSE(Desktop().IsWindowVisible(gone));
    EXPECT_FALSE(Desktop().IsMinimized(gone));
    EXPECT_EQ(Desktop().Parent(gone), 0u);
    EXPECT_TRUE(Desktop().ChildWindows(gone).empty());
    EXPECT_EQ(Desktop().ShellWindowKind(gone), ShellKind::None);
    EXPECT_FALSE(Desktop().SetForegroundWindow(gone));
    // Removal from the list may lag, so it is polled.
    EXPECT_TRUE(driver->Eventually([&] { return !Listed(Desktop(), gone); }));
    // Another window or none may now be at that point; only the destroyed one must not be.
    EXPECT_NE(Desktop().WindowFromPoint(inside), gone);
    EXPECT_EQ(Desktop().FindWindow(kTestWindowClass, "Conformance gone"), 0u);

    // The windows around the destroyed one still answer, can come to the front and stay listed.
    EXPECT_EQ(Desktop().WindowTitle(a), "Conformance first") << "the others are untouched";
    EXPECT_TRUE(Desktop().SetForegroundWindow(a));
    EXPECT_TRUE(Listed(Desktop(), c));
}
