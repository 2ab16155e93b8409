#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "XServer.h"
#include "platform/Platform.h"
#include "platform/x11/X11Platform.h"

// Xlib comes last: its macros (None above all) would break the headers above.
// clang-format off
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
// clang-format on
#undef None

namespace {

bool WaitFor(const std::function<bool()>& condition, int ms = 3000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

uint32_t PatternAt(int x, int y) {
    return (static_cast<uint32_t>((x * 37 + y * 11) & 0xFF) << 16) |
           (static_cast<uint32_t>((x * 5 + y * 53) & 0xFF) << 8) | static_cast<uint32_t>((x ^ y) & 0xFF);
}

// A plain window of the test's own connection, painted with a known pattern.
class TestWindow {
public:
    TestWindow(Display* display, int x, int y, int width, int height, const char* title, bool overrideRedirect = false)
        : m_display(display), m_width(width), m_height(height) {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = overrideRedirect ? True : False;
        attributes.background_pixel = 0x000000;
        attributes.event_mask =
            ButtonPressMask | ButtonReleaseMask | KeyPressMask | KeyReleaseMask | ExposureMask | StructureNotifyMask;
        m_window = XCreateWindow(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                 CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
        XSizeHints hints{};
        hints.flags = USPosition | USSize;
        hints.x = x;
        hints.y = y;
        hints.width = width;
        hints.height = height;
        XSetWMNormalHints(display, m_window, &hints);
        XStoreName(display, m_window, title);
        XClassHint classHint{};
        std::string name = "wenzotest";
        std::string cls = "WenzoTest";
        classHint.res_name = name.data();
        classHint.res_class = cls.data();
        XSetClassHint(display, m_window, &classHint);
        XSync(display, False);
    }
    ~TestWindow() { Destroy(); }

    Window Id() const { return m_window; }

    void Destroy() {
        if (m_window) {
            XDestroyWindow(m_display, m_window);
            XSync(m_display, False);
            m_window = 0;
        }
    }

    bool Show() {
        XMapWindow(m_display, m_window);
        XSync(m_display, False);
        const bool viewable = WaitFor([&] {
            XWindowAttributes attributes{};
            return XGetWindowAttributes(m_display, m_window, &attributes) && attributes.map_state == IsViewable;
        });
        // Let the window manager finish placing it before anyone looks.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return viewable;
    }

    void Paint() {
        XImage* image = XCreateImage(m_display, DefaultVisual(m_display, DefaultScreen(m_display)), 24, ZPixmap, 0,
                                     nullptr, static_cast<unsigned>(m_width), static_cast<unsigned>(m_height), 32, 0);
        image->data = static_cast<char*>(std::malloc(static_cast<size_t>(image->bytes_per_line) * m_height));
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                XPutPixel(image, x, y, PatternAt(x, y));
            }
        }
        GC gc = XCreateGC(m_display, m_window, 0, nullptr);
        XPutImage(m_display, m_window, gc, image, 0, 0, 0, 0, static_cast<unsigned>(m_width),
                  static_cast<unsigned>(m_height));
        XFreeGC(m_display, gc);
        XDestroyImage(image);
        XSync(m_display, False);
    }

    Point ClientOrigin() const {
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
        return {x, y};
    }

    bool WaitEvent(int type, XEvent& event, int ms = 3000) {
        return WaitFor([&] { return XCheckTypedWindowEvent(m_display, m_window, type, &event) != 0; }, ms);
    }

    void DropEvents() {
        XSync(m_display, False);
        XEvent event;
        while (XCheckWindowEvent(m_display, m_window, ~0L, &event)) {
        }
    }

private:
    Display* m_display;
    Window m_window = 0;
    int m_width;
    int m_height;
};

int32_t Normalize(int pixel, int extent) {
    return static_cast<int32_t>(65535.0 / (extent - 1) * pixel);
}

std::vector<InputRecord> ClickAt(Point p, Size screen, uint32_t down, uint32_t up) {
    using namespace InputFlags;
    return {
        InputRecord::Mouse(kMouseMove | kMouseAbsolute, Normalize(p.x, screen.width), Normalize(p.y, screen.height)),
        InputRecord::Mouse(down), InputRecord::Mouse(up)};
}

size_t IndexOf(const std::vector<WindowHandle>& list, Window w) {
    return static_cast<size_t>(std::find(list.begin(), list.end(), w) - list.begin());
}

// Each suite shares one server; each test gets a fresh platform and a connection of its own whose
// windows go with it.
class DesktopTest : public ::testing::Test {
protected:
    static void StartServer(std::unique_ptr<XServer>& server, bool withWindowManager) {
        if (!server) {
            server = std::make_unique<XServer>(withWindowManager);
        }
    }

    void Open(const std::unique_ptr<XServer>& server) {
        if (!XServer::XvfbInstalled()) {
            GTEST_SKIP() << "Xvfb is not installed; the X11 tests need it (package xvfb)";
        }
        ASSERT_TRUE(server && server->Ok()) << (server ? server->Error() : "no server");
        std::string error;
        platform = X11Platform::Open(server->DisplayName().c_str(), &error);
        ASSERT_TRUE(platform) << error;
        display = XOpenDisplay(server->DisplayName().c_str());
        ASSERT_TRUE(display);
    }

    void TearDown() override {
        platform.reset();
        if (display) {
            XCloseDisplay(display);
        }
    }

    bool Managed(Window w) {
        return WaitFor([&] {
            const auto list = platform->TopLevelWindows();
            return std::find(list.begin(), list.end(), w) != list.end();
        });
    }

    std::unique_ptr<X11Platform> platform;
    Display* display = nullptr;
};

class X11Desktop : public DesktopTest {
protected:
    static void SetUpTestSuite() { StartServer(s_server, true); }
    static void TearDownTestSuite() { s_server.reset(); }
    void SetUp() override { Open(s_server); }
    static inline std::unique_ptr<XServer> s_server;
};

class X11WithoutWindowManager : public DesktopTest {
protected:
    static void SetUpTestSuite() { StartServer(s_server, false); }
    static void TearDownTestSuite() { s_server.reset(); }
    void SetUp() override { Open(s_server); }
    static inline std::unique_ptr<XServer> s_server;
};

TEST_F(X11Desktop, WindowListIsInStackingOrderTopmostFirst) {
    ASSERT_TRUE(platform->HasEwmh());
    TestWindow a(display, 50, 50, 200, 150, "A");
    TestWindow b(display, 80, 80, 200, 150, "B");
    TestWindow c(display, 110, 110, 200, 150, "C");
    ASSERT_TRUE(a.Show() && b.Show() && c.Show());
    ASSERT_TRUE(Managed(a.Id()) && Managed(b.Id()) && Managed(c.Id()));

    ASSERT_TRUE(platform->SetForegroundWindow(a.Id()));
    const auto list = platform->TopLevelWindows();
    EXPECT_LT(IndexOf(list, a.Id()), IndexOf(list, c.Id()));
    EXPECT_LT(IndexOf(list, c.Id()), IndexOf(list, b.Id()));
    EXPECT_EQ(platform->ForegroundWindow(), a.Id());

    ASSERT_TRUE(platform->SetForegroundWindow(b.Id()));
    EXPECT_EQ(platform->ForegroundWindow(), b.Id());
    EXPECT_EQ(platform->TopLevelWindows().front(), b.Id());
}

TEST_F(X11Desktop, OuterRectIsTheWindowManagersFrame) {
    TestWindow w(display, 100, 120, 300, 200, "Framed");
    ASSERT_TRUE(w.Show());
    ASSERT_TRUE(Managed(w.Id()));
    Rect rect;
    ASSERT_TRUE(WaitFor([&] { return platform->WindowRect(w.Id(), rect) && rect.Height() > 200; }));

    // The frame is the ancestor just below the root; its outer edge is the window's outer rectangle.
    Window current = w.Id();
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    while (XQueryTree(display, current, &root, &parent, &children, &count) && parent != root) {
        XFree(children);
        current = parent;
    }
    XFree(children);
    ASSERT_NE(current, w.Id()) << "openbox should have reparented the window";
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    XGetGeometry(display, current, &root, &x, &y, &width, &height, &border, &depth);
    const int b = static_cast<int>(border);
    EXPECT_EQ(rect, (Rect{x, y, x + static_cast<int>(width) + 2 * b, y + static_cast<int>(height) + 2 * b}));

    const Point client = w.ClientOrigin();
    EXPECT_LT(rect.top, client.y) << "the title bar is part of the outer rectangle";
    EXPECT_LE(rect.left, client.x);
    EXPECT_GE(rect.right, client.x + 300);
    EXPECT_GE(rect.bottom, client.y + 200);
}

TEST_F(X11Desktop, MinimisedWindowIsRestoredByBringingItToFront) {
    TestWindow w(display, 100, 100, 200, 150, "Minimise me");
    ASSERT_TRUE(w.Show());
    ASSERT_TRUE(Managed(w.Id()));
    EXPECT_FALSE(platform->IsMinimized(w.Id()));
    EXPECT_TRUE(platform->IsWindowVisible(w.Id()));

    XIconifyWindow(display, w.Id(), DefaultScreen(display));
    XSync(display, False);
    ASSERT_TRUE(WaitFor([&] { return platform->IsMinimized(w.Id()); }));
    EXPECT_FALSE(platform->IsWindowVisible(w.Id()));
    EXPECT_TRUE(platform->IsWindow(w.Id()));
    const auto list = platform->TopLevelWindows();
    EXPECT_LT(IndexOf(list, w.Id()), list.size()) << "minimised windows stay in the list";

    EXPECT_TRUE(platform->SetForegroundWindow(w.Id()));
    EXPECT_TRUE(WaitFor([&] { return !platform->IsMinimized(w.Id()) && platform->IsWindowVisible(w.Id()); }));
    EXPECT_EQ(platform->ForegroundWindow(), w.Id());
}

// The followed window's state comes in one flight of requests; it must say what the separate
// questions say, for a window shown, minimised, withdrawn and gone.
TEST_F(X11Desktop, WindowStateReadTogetherAgreesWithTheSeparateAnswers) {
    TestWindow shown(display, 100, 100, 200, 150, "Shown");
    TestWindow minimised(display, 140, 120, 200, 150, "Minimised");
    TestWindow withdrawn(display, 180, 140, 200, 150, "Withdrawn");
    TestWindow gone(display, 220, 160, 200, 150, "Gone");
    ASSERT_TRUE(shown.Show() && minimised.Show() && gone.Show());
    ASSERT_TRUE(Managed(shown.Id()) && Managed(minimised.Id()) && Managed(gone.Id()));
    XIconifyWindow(display, minimised.Id(), DefaultScreen(display));
    XSync(display, False);
    ASSERT_TRUE(WaitFor([&] { return platform->IsMinimized(minimised.Id()); }));
    gone.Destroy();
    struct Row {
        const char* name;
        Window window;
        bool visible;
        bool minimized;
    };
    const Row rows[] = {
        {"shown", shown.Id(), true, false},
        {"minimised", minimised.Id(), false, true},
        {"withdrawn", withdrawn.Id(), false, false},
        {"gone", gone.Id(), false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Platform::WindowState state = platform->ReadWindowState(row.window);
        EXPECT_EQ(state.visible, row.visible);
        EXPECT_EQ(platform->IsWindowVisible(row.window), row.visible);
        EXPECT_EQ(platform->IsMinimized(row.window), row.minimized);
        EXPECT_FALSE(state.minimized) << "only a visible window is asked whether it is minimised";
        Rect rect;
        const bool hasRect = platform->WindowRect(row.window, rect);
        EXPECT_EQ(state.hasRect, row.visible);
        if (row.visible) {
            ASSERT_TRUE(hasRect);
            EXPECT_EQ(state.rect, rect);
            EXPECT_LT(rect.top, shown.ClientOrigin().y) << "the frame is included";
        }
    }
}

// The client list is read again only when the root says it changed: windows that come, go and
// change places must all show at once.
TEST_F(X11Desktop, WindowListFollowsWindowsThatComeGoAndRestack) {
    ASSERT_TRUE(platform->HasEwmh());
    TestWindow a(display, 50, 50, 200, 150, "A");
    ASSERT_TRUE(a.Show());
    ASSERT_TRUE(Managed(a.Id()));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        TestWindow b(display, 80, 80, 200, 150, "B");
        ASSERT_TRUE(b.Show());
        ASSERT_TRUE(Managed(b.Id()));
        ASSERT_TRUE(platform->SetForegroundWindow(a.Id()));
        EXPECT_TRUE(WaitFor([&] {
            const auto list = platform->TopLevelWindows();
            return IndexOf(list, a.Id()) < IndexOf(list, b.Id()) && IndexOf(list, b.Id()) < list.size();
        }));
        ASSERT_TRUE(platform->SetForegroundWindow(b.Id()));
        EXPECT_TRUE(WaitFor([&] { return platform->TopLevelWindows().front() == b.Id(); }));
        const Window id = b.Id();
        b.Destroy();
        EXPECT_TRUE(WaitFor([&] {
            const auto list = platform->TopLevelWindows();
            return IndexOf(list, id) == list.size() && IndexOf(list, a.Id()) < list.size();
        }));
    }
}

TEST_F(X11Desktop, WindowFromPointFindsTheTopmostOfOverlappingWindows) {
    TestWindow a(display, 100, 100, 300, 200, "Under");
    TestWindow b(display, 250, 200, 300, 200, "Over");
    ASSERT_TRUE(a.Show() && b.Show());
    ASSERT_TRUE(Managed(a.Id()) && Managed(b.Id()));
    Rect ra;
    Rect rb;
    ASSERT_TRUE(platform->SetForegroundWindow(b.Id()));
    ASSERT_TRUE(platform->WindowRect(a.Id(), ra) && platform->WindowRect(b.Id(), rb));
    const Point overlap{rb.left + 10, rb.top + 10};
    ASSERT_TRUE(ra.Contains(overlap));
    const Point onlyA{ra.left + 5, ra.top + 5};
    ASSERT_FALSE(rb.Contains(onlyA));

    EXPECT_EQ(platform->WindowFromPoint(overlap), b.Id());
    EXPECT_EQ(platform->WindowFromPoint(onlyA), a.Id());
    EXPECT_EQ(platform->WindowFromPoint({1020, 5}), 0u);

    ASSERT_TRUE(platform->SetForegroundWindow(a.Id()));
    EXPECT_EQ(platform->WindowFromPoint(overlap), a.Id());
}

TEST_F(X11Desktop, CaptureIsPixelExactAndBlackOffScreen) {
    const Size screen = platform->ScreenSize();
    ASSERT_EQ(screen, (Size{s_server->Width(), s_server->Height()}));
    // Override-redirect: placed exactly where asked, touching the bottom-right corner.
    const int w = 64;
    const int h = 48;
    TestWindow window(display, screen.width - w, screen.height - h, w, h, "pattern", true);
    ASSERT_TRUE(window.Show());
    window.Paint();
    const Point origin{screen.width - w, screen.height - h};

    struct Row {
        const char* name;
        Rect rect;
    };
    const Row rows[] = {
        {"inside", {origin.x + 3, origin.y + 5, origin.x + 40, origin.y + 30}},
        {"whole window", {origin.x, origin.y, origin.x + w, origin.y + h}},
        {"over the right and bottom edges", {origin.x + 20, origin.y + 10, screen.width + 30, screen.height + 25}},
        {"entirely off screen", {screen.width + 5, 10, screen.width + 50, 40}},
        {"left of the screen", {-20, -10, 10, 5}},
    };
    for (const auto method : {X11Capture::Method::Auto, X11Capture::Method::GetImage}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            const Bitmap bitmap = platform->Capturer().Capture(row.rect, method);
            ASSERT_EQ(bitmap.Width(), row.rect.Width());
            ASSERT_EQ(bitmap.Height(), row.rect.Height());
            int mismatches = 0;
            for (int y = 0; y < bitmap.Height(); ++y) {
                for (int x = 0; x < bitmap.Width(); ++x) {
                    const Point p{row.rect.left + x, row.rect.top + y};
                    const bool onScreen = p.x >= 0 && p.y >= 0 && p.x < screen.width && p.y < screen.height;
                    const bool inWindow = p.x >= origin.x && p.y >= origin.y;
                    if (!onScreen) {
                        mismatches += bitmap.Pixel(x, y) != 0;
                    } else if (inWindow) {
                        mismatches += bitmap.Pixel(x, y) != PatternAt(p.x - origin.x, p.y - origin.y);
                    }
                }
            }
            EXPECT_EQ(mismatches, 0);
        }
    }
    EXPECT_TRUE(platform->CaptureScreen({10, 10, 10, 50}).Empty());
    EXPECT_EQ(platform->CaptureScreen({origin.x, origin.y, origin.x + 2, origin.y + 1}).Pixel(1, 0), PatternAt(1, 0));
}

TEST_F(X11Desktop, CapturedPartsHoldTheSamePixelsAsTheWholeCapture) {
    const Size screen = platform->ScreenSize();
    TestWindow window(display, 0, 0, 64, 48, "pattern", true);
    ASSERT_TRUE(window.Show());
    window.Paint();
    const Rect rects[] = {
        {2, 3, 50, 40},
        {-10, -5, 30, 20},
        {screen.width - 20, screen.height - 10, screen.width + 20, screen.height + 10},
    };
    for (const auto method : {X11Capture::Method::Shm, X11Capture::Method::GetImage}) {
        for (const Rect& rect : rects) {
            SCOPED_TRACE(std::to_string(rect.left) + "," + std::to_string(rect.top));
            // Unaligned starts, overlapping parts, a part over the bitmap's edge, an empty one.
            const std::vector<Rect> parts = {{1, 2, 7, 5},
                                             {3, 0, rect.Width(), 2},
                                             {5, 4, 30, 25},
                                             {rect.Width() - 4, rect.Height() - 3, rect.Width() + 9, rect.Height() + 9},
                                             {6, 6, 6, 9}};
            const Bitmap whole = platform->Capturer().Capture(rect, method);
            const Bitmap bitmap = platform->Capturer().CaptureParts(rect, parts, method);
            ASSERT_EQ(bitmap.Width(), whole.Width());
            ASSERT_EQ(bitmap.Height(), whole.Height());
            int mismatches = 0;
            for (const Rect& part : parts) {
                for (int y = std::max(part.top, 0); y < std::min(part.bottom, whole.Height()); ++y) {
                    for (int x = std::max(part.left, 0); x < std::min(part.right, whole.Width()); ++x) {
                        mismatches += bitmap.Pixel(x, y) != whole.Pixel(x, y);
                    }
                }
            }
            EXPECT_EQ(mismatches, 0);
        }
    }
}

TEST_F(X11Desktop, CaptureIntoAReusedBitmapKeepsNoneOfItsOldPixels) {
    const Size screen = platform->ScreenSize();
    TestWindow window(display, 0, 0, 64, 48, "pattern", true);
    ASSERT_TRUE(window.Show());
    window.Paint();
    const Rect rects[] = {
        {2, 3, 50, 40},
        {-10, -5, 30, 20},
        {screen.width - 20, screen.height - 10, screen.width + 20, screen.height + 10},
        {screen.width + 5, 0, screen.width + 53, 37},
    };
    for (const auto method : {X11Capture::Method::Shm, X11Capture::Method::GetImage}) {
        for (const Rect& rect : rects) {
            Bitmap reused(rect.Width(), rect.Height());
            reused.Fill(0xABCDEF);
            platform->Capturer().CaptureInto(rect, reused, method);
            const Bitmap fresh = platform->Capturer().Capture(rect, method);
            ASSERT_EQ(reused.Width(), fresh.Width());
            ASSERT_EQ(reused.Height(), fresh.Height());
            EXPECT_TRUE(
                std::equal(fresh.Data(), fresh.Data() + size_t{1} * fresh.Width() * fresh.Height(), reused.Data()))
                << rect.left << "," << rect.top;
        }
    }
}

TEST_F(X11Desktop, ClicksArriveAtThePointInTheWindow) {
    TestWindow w(display, 200, 150, 300, 200, "Click me");
    ASSERT_TRUE(w.Show());
    ASSERT_TRUE(Managed(w.Id()));
    ASSERT_TRUE(platform->SetForegroundWindow(w.Id()));
    const Point origin = w.ClientOrigin();
    const Size screen = platform->ScreenSize();
    struct Row {
        const char* name;
        uint32_t down;
        uint32_t up;
        unsigned button;
        Point at;
    };
    using namespace InputFlags;
    const Row rows[] = {
        {"left", kMouseLeftDown, kMouseLeftUp, Button1, {30, 40}},
        {"right", kMouseRightDown, kMouseRightUp, Button3, {299, 0}},
        {"middle", kMouseMiddleDown, kMouseMiddleUp, Button2, {150, 199}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        w.DropEvents();
        const Point target{origin.x + row.at.x, origin.y + row.at.y};
        EXPECT_EQ(platform->SendInput(ClickAt(target, screen, row.down, row.up)), 3u);
        XEvent press{};
        XEvent release{};
        ASSERT_TRUE(w.WaitEvent(ButtonPress, press));
        ASSERT_TRUE(w.WaitEvent(ButtonRelease, release));
        EXPECT_EQ(press.xbutton.button, row.button);
        EXPECT_EQ(press.xbutton.x, row.at.x);
        EXPECT_EQ(press.xbutton.y, row.at.y);
        EXPECT_EQ(platform->CursorPos(), target);
    }
}

TEST_F(X11Desktop, KeysAndTheCtrlZeroChordArriveAtTheForegroundWindow) {
    TestWindow w(display, 200, 150, 300, 200, "Keys");
    ASSERT_TRUE(w.Show());
    ASSERT_TRUE(Managed(w.Id()));
    ASSERT_TRUE(platform->SetForegroundWindow(w.Id()));
    ASSERT_TRUE(WaitFor([&] {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        return focus == w.Id();
    }));
    w.DropEvents();

    using InputFlags::kKeyUp;
    EXPECT_EQ(platform->SendInput({InputRecord::Key(VirtualKey::kSpace), InputRecord::Key(VirtualKey::kSpace, kKeyUp)}),
              2u);
    XEvent event{};
    ASSERT_TRUE(w.WaitEvent(KeyPress, event));
    EXPECT_EQ(XLookupKeysym(&event.xkey, 0), static_cast<KeySym>(XK_space));
    ASSERT_TRUE(w.WaitEvent(KeyRelease, event));

    // Sent the way the zoom reset sends it: four calls of one event each.
    for (const auto& record :
         {InputRecord::Key(VirtualKey::kControl), InputRecord::Key(VirtualKey::kDigit0),
          InputRecord::Key(VirtualKey::kDigit0, kKeyUp), InputRecord::Key(VirtualKey::kControl, kKeyUp)}) {
        EXPECT_EQ(platform->SendInput({record}), 1u);
    }
    std::vector<std::pair<KeySym, unsigned>> presses;
    while (w.WaitEvent(KeyPress, event, 300)) {
        presses.emplace_back(XLookupKeysym(&event.xkey, 0), event.xkey.state);
    }
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0].first, static_cast<KeySym>(XK_Control_L));
    EXPECT_EQ(presses[1].first, static_cast<KeySym>(XK_0));
    EXPECT_TRUE(presses[1].second & ControlMask) << "'0' must arrive with Ctrl held";
    EXPECT_EQ(platform->AsyncKeyState(VirtualKey::kControl), 0);
}

TEST_F(X11Desktop, HeldKeysAndButtonsShowInTheirState) {
    using namespace InputFlags;
    EXPECT_EQ(platform->AsyncKeyState(VirtualKey::kLeftButton), 0);
    platform->SendInput({InputRecord::Mouse(kMouseLeftDown)});
    EXPECT_TRUE(platform->AsyncKeyState(VirtualKey::kLeftButton) & 0x8000);
    EXPECT_EQ(platform->AsyncKeyState(VirtualKey::kRightButton), 0);
    platform->SendInput({InputRecord::Mouse(kMouseLeftUp)});
    EXPECT_EQ(platform->AsyncKeyState(VirtualKey::kLeftButton), 0);

    platform->SendInput({InputRecord::Key(VirtualKey::kControl)});
    EXPECT_TRUE(platform->AsyncKeyState(VirtualKey::kControl) & 0x8000);
    platform->SendInput({InputRecord::Key(VirtualKey::kControl, kKeyUp)});
    EXPECT_EQ(platform->AsyncKeyState(VirtualKey::kControl), 0);
}

TEST_F(X11Desktop, SwappedButtonsAreSeenAndTheProgramsSwapGivesThePrimaryClick) {
    TestWindow w(display, 200, 150, 300, 200, "Left-handed");
    ASSERT_TRUE(w.Show());
    ASSERT_TRUE(Managed(w.Id()));
    ASSERT_TRUE(platform->SetForegroundWindow(w.Id()));
    unsigned char normal[32];
    const int count = XGetPointerMapping(display, normal, sizeof normal);
    ASSERT_GE(count, 3);
    std::vector<unsigned char> swapped(normal, normal + count);
    std::swap(swapped[0], swapped[2]);
    ASSERT_EQ(XSetPointerMapping(display, swapped.data(), count), MappingSuccess);
    XSync(display, False);

    EXPECT_TRUE(platform->ButtonsSwapped());
    // Holding the primary button of a swapped mouse means holding the physical right button.
    using namespace InputFlags;
    w.DropEvents();
    const Point origin = w.ClientOrigin();
    platform->SendInput(ClickAt({origin.x + 10, origin.y + 10}, platform->ScreenSize(), kMouseRightDown, 0));
    EXPECT_TRUE(platform->AsyncKeyState(VirtualKey::kRightButton) & 0x8000);
    EXPECT_EQ(platform->AsyncKeyState(VirtualKey::kLeftButton), 0);
    platform->SendInput({InputRecord::Mouse(kMouseRightUp)});
    XEvent press{};
    ASSERT_TRUE(w.WaitEvent(ButtonPress, press));
    EXPECT_EQ(press.xbutton.button, static_cast<unsigned>(Button1)) << "the window sees a primary click";

    XEvent release{};
    ASSERT_TRUE(w.WaitEvent(ButtonRelease, release));
    // The mapping cannot change while the server still sees a button down.
    ASSERT_TRUE(WaitFor([&] { return XSetPointerMapping(display, normal, count) == MappingSuccess; }));
    XSync(display, False);
    EXPECT_FALSE(platform->ButtonsSwapped());
}

TEST_F(X11Desktop, PointerWarpsAndAbsoluteMovesLandOnExactPixels) {
    platform->SetCursorPos({123, 456});
    EXPECT_EQ(platform->CursorPos(), (Point{123, 456}));
    const Size screen = platform->ScreenSize();
    for (const Point p : {Point{0, 0}, Point{screen.width - 1, screen.height - 1}, Point{screen.width / 2, 1}}) {
        using namespace InputFlags;
        platform->SendInput({InputRecord::Mouse(kMouseMove | kMouseAbsolute, Normalize(p.x, screen.width),
                                                Normalize(p.y, screen.height))});
        EXPECT_EQ(platform->CursorPos(), p);
    }
}

TEST_F(X11Desktop, VanishedWindowsAreNotWindowsAndNeverACrash) {
    std::vector<std::unique_ptr<TestWindow>> windows;
    for (int i = 0; i < 6; ++i) {
        windows.push_back(std::make_unique<TestWindow>(display, 40 * i, 30 * i, 120, 90, "short-lived"));
        windows.back()->Show();
    }
    ASSERT_TRUE(Managed(windows.back()->Id()));
    const auto list = platform->TopLevelWindows();
    const Window gone = windows[2]->Id();
    for (size_t i = 0; i < windows.size(); i += 2) {
        windows[i]->Destroy();
    }
    for (WindowHandle w : list) {
        Rect rect;
        platform->WindowTitle(w);
        platform->WindowClass(w);
        platform->WindowRect(w, rect);
        platform->IsWindowVisible(w);
        platform->IsMinimized(w);
        platform->Parent(w);
        platform->ChildWindows(w);
        platform->ShellWindowKind(w);
    }
    Rect rect;
    EXPECT_FALSE(platform->IsWindow(gone));
    EXPECT_FALSE(platform->WindowRect(gone, rect));
    EXPECT_EQ(platform->WindowTitle(gone), "");
    EXPECT_EQ(platform->WindowClass(gone), "");
    EXPECT_FALSE(platform->IsWindowVisible(gone));
    EXPECT_EQ(platform->Parent(gone), 0u);
    EXPECT_FALSE(platform->SetForegroundWindow(gone));
    EXPECT_EQ(platform->RegisterOwnWindow(gone, "libBRDlg", "x"), 0u);
    EXPECT_TRUE(platform->IsWindow(windows[1]->Id())) << "the platform still works afterwards";
}

TEST_F(X11Desktop, OwnWindowIsFoundByTheClassItWasGiven) {
    TestWindow w(display, 100, 100, 300, 200, "");
    ASSERT_TRUE(w.Show());
    EXPECT_EQ(platform->RegisterOwnWindow(w.Id(), "libBRDlg", "Send Bug Report"), w.Id());
    EXPECT_EQ(platform->WindowClass(w.Id()), "libBRDlg");
    EXPECT_EQ(platform->WindowTitle(w.Id()), "Send Bug Report");
    EXPECT_EQ(platform->FindWindow("libBRDlg", ""), w.Id());
    EXPECT_EQ(platform->FindWindow("libBRDlg", "Send Bug Report"), w.Id());
    EXPECT_EQ(platform->FindWindow("libBRDlg", "Other"), 0u);
}

TEST_F(X11Desktop, FindWindowFollowsAClassChangedWhileTheWindowWasWithdrawn) {
    TestWindow w(display, 100, 100, 300, 200, "Renamed");
    ASSERT_TRUE(w.Show());
    ASSERT_TRUE(Managed(w.Id()));
    EXPECT_EQ(platform->FindWindow("WenzoTest", "Renamed"), w.Id());
    EXPECT_EQ(platform->FindWindow("WenzoOther", ""), 0u);

    XUnmapWindow(display, w.Id());
    XSync(display, False);
    ASSERT_TRUE(WaitFor([&] { return platform->FindWindow("WenzoTest", "Renamed") == 0; }));
    std::string name = "wenzoother";
    std::string cls = "WenzoOther";
    XClassHint hint{};
    hint.res_name = name.data();
    hint.res_class = cls.data();
    XSetClassHint(display, w.Id(), &hint);
    ASSERT_TRUE(w.Show());
    EXPECT_TRUE(WaitFor([&] { return platform->FindWindow("WenzoOther", "Renamed") == w.Id(); }));
    EXPECT_EQ(platform->FindWindow("WenzoTest", "Renamed"), 0u);
    // Registered as the program's own window, it is found under the class it was given at once.
    EXPECT_EQ(platform->RegisterOwnWindow(w.Id(), "libBRDlg", "Send Bug Report"), w.Id());
    EXPECT_EQ(platform->FindWindow("libBRDlg", "Send Bug Report"), w.Id());
}

TEST_F(X11Desktop, TitlePrefersTheUtf8NameAndFallsBackToLatin1) {
    TestWindow w(display, 0, 0, 50, 50, "");
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const unsigned char latin1[] = {'C', 'a', 'f', 0xE9};
    XChangeProperty(display, w.Id(), XA_WM_NAME, XA_STRING, 8, PropModeReplace, latin1, 4);
    XSync(display, False);
    EXPECT_EQ(platform->WindowTitle(w.Id()), "Caf\xC3\xA9");
    const std::string name = "Vexlo \xE2\x80\x93 Kelu";
    XChangeProperty(display, w.Id(), netName, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(name.data()), static_cast<int>(name.size()));
    XSync(display, False);
    EXPECT_EQ(platform->WindowTitle(w.Id()), name);
    EXPECT_EQ(platform->WindowClass(w.Id()), "WenzoTest");
}

TEST_F(X11Desktop, ShellKindComesFromTheWindowType) {
    struct Row {
        const char* name;
        const char* type;
        ShellKind kind;
    };
    const Row rows[] = {
        {"dock", "_NET_WM_WINDOW_TYPE_DOCK", ShellKind::Dock},
        {"desktop", "_NET_WM_WINDOW_TYPE_DESKTOP", ShellKind::Desktop},
        {"dialog", "_NET_WM_WINDOW_TYPE_DIALOG", ShellKind::Dialog},
        {"tooltip", "_NET_WM_WINDOW_TYPE_TOOLTIP", ShellKind::Tooltip},
        {"notification", "_NET_WM_WINDOW_TYPE_NOTIFICATION", ShellKind::Notification},
        {"dropdown menu", "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", ShellKind::Menu},
        {"splash", "_NET_WM_WINDOW_TYPE_SPLASH", ShellKind::Splash},
        {"normal", "_NET_WM_WINDOW_TYPE_NORMAL", ShellKind::None},
        {"untyped", nullptr, ShellKind::None},
    };
    const Atom typeAtom = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    for (const Row& row : rows) {
        TestWindow w(display, 0, 0, 10, 10, row.name);
        if (row.type) {
            const Atom value = XInternAtom(display, row.type, False);
            XChangeProperty(display, w.Id(), typeAtom, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&value), 1);
            XSync(display, False);
        }
        EXPECT_EQ(platform->ShellWindowKind(w.Id()), row.kind) << row.name;
    }
    TestWindow owner(display, 0, 0, 10, 10, "owner");
    TestWindow transient(display, 0, 0, 10, 10, "transient");
    XSetTransientForHint(display, transient.Id(), owner.Id());
    XSync(display, False);
    EXPECT_EQ(platform->ShellWindowKind(transient.Id()), ShellKind::Dialog);
    EXPECT_EQ(platform->ShellWindowKind(platform->DesktopWindow()), ShellKind::Desktop);
}

TEST_F(X11Desktop, ManagedWindowsAreTopLevelAndTheirChildrenAreListed) {
    TestWindow w(display, 100, 100, 200, 150, "Parent");
    const Window child = XCreateSimpleWindow(display, w.Id(), 10, 10, 50, 50, 0, 0, 0);
    const Window grandchild = XCreateSimpleWindow(display, child, 1, 1, 5, 5, 0, 0, 0);
    XSync(display, False);
    ASSERT_TRUE(w.Show());
    ASSERT_TRUE(Managed(w.Id()));
    EXPECT_EQ(platform->Parent(w.Id()), platform->DesktopWindow()) << "the frame is not the parent";
    EXPECT_EQ(platform->Parent(child), w.Id());
    EXPECT_EQ(platform->ChildWindows(w.Id()), (std::vector<WindowHandle>{child, grandchild}));
    EXPECT_EQ(platform->Parent(platform->DesktopWindow()), 0u);
}

TEST_F(X11Desktop, StartupProblemNamesAWaylandSession) {
    const char* saved = std::getenv("WAYLAND_DISPLAY");
    const std::string previous = saved ? saved : "";
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("XDG_SESSION_TYPE");
    EXPECT_EQ(platform->StartupProblem(), "");
    EXPECT_EQ(platform->StartupProblemInBrief(), "");
    setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    EXPECT_NE(platform->StartupProblem().find("Wayland"), std::string::npos);
    EXPECT_EQ(platform->StartupProblemInBrief(), X11Platform::kWaylandSessionBrief);
    if (saved) {
        setenv("WAYLAND_DISPLAY", previous.c_str(), 1);
    } else {
        unsetenv("WAYLAND_DISPLAY");
    }
}

TEST_F(X11Desktop, DensityComesFromXftDpi) {
    EXPECT_EQ(platform->ScreenDensity(), (Size{96, 96}));
    const std::string resources = "Xft.antialias:\t1\nXft.dpi:\t144\n";
    XChangeProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
    XSync(display, False);
    std::string error;
    auto fresh = X11Platform::Open(s_server->DisplayName().c_str(), &error);
    ASSERT_TRUE(fresh) << error;
    EXPECT_EQ(fresh->ScreenDensity(), (Size{144, 144}));
    XDeleteProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER);
    XSync(display, False);
}

TEST(X11Capture16Bit, HighColourPixelsAreScaledToFullRange) {
    if (!XServer::XvfbInstalled()) {
        GTEST_SKIP() << "Xvfb is not installed; the X11 tests need it (package xvfb)";
    }
    XServer server(false, 320, 240, 16);
    ASSERT_TRUE(server.Ok()) << server.Error();
    std::string error;
    auto platform = X11Platform::Open(server.DisplayName().c_str(), &error);
    ASSERT_TRUE(platform) << error;
    Display* display = XOpenDisplay(server.DisplayName().c_str());
    ASSERT_TRUE(display);
    ASSERT_EQ(DefaultDepth(display, DefaultScreen(display)), 16);
    struct Row {
        const char* name;
        unsigned long pixel;  // 5-6-5
        uint32_t colour;
    };
    const Row rows[] = {
        {"red", 0xF800, 0xFF0000},   {"green", 0x07E0, 0x00FF00},       {"blue", 0x001F, 0x0000FF},
        {"white", 0xFFFF, 0xFFFFFF}, {"middle grey", 0x8410, 0x848284},
    };
    const Window root = DefaultRootWindow(display);
    GC gc = XCreateGC(display, root, 0, nullptr);
    XSetSubwindowMode(display, gc, IncludeInferiors);
    for (int i = 0; i < 5; ++i) {
        XSetForeground(display, gc, rows[i].pixel);
        XFillRectangle(display, root, gc, i * 10, 0, 10, 10);
    }
    XFreeGC(display, gc);
    XSync(display, False);
    for (const auto method : {X11Capture::Method::Auto, X11Capture::Method::GetImage}) {
        const Bitmap bitmap = platform->Capturer().Capture({0, 0, 50, 10}, method);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(bitmap.Pixel(i * 10 + 5, 5), rows[i].colour) << rows[i].name;
        }
    }
    platform.reset();
    XCloseDisplay(display);
}

TEST(X11Open, UnreachableDisplayIsAnErrorNotACrash) {
    std::string error;
    EXPECT_EQ(X11Platform::Open(":4711", &error), nullptr);
    EXPECT_NE(error.find(":4711"), std::string::npos);
    EXPECT_EQ(CreatePlatform("x11-nonexistent", &error), nullptr);
}

TEST_F(X11WithoutWindowManager, PlainStackingFollowsRaisesAndFocus) {
    EXPECT_FALSE(platform->HasEwmh());
    TestWindow a(display, 10, 10, 200, 150, "A");
    TestWindow b(display, 100, 60, 200, 150, "B");
    ASSERT_TRUE(a.Show() && b.Show());
    auto list = platform->TopLevelWindows();
    ASSERT_LT(IndexOf(list, b.Id()), IndexOf(list, a.Id()));
    ASSERT_LT(IndexOf(list, a.Id()), list.size());

    XRaiseWindow(display, a.Id());
    XSync(display, False);
    list = platform->TopLevelWindows();
    EXPECT_LT(IndexOf(list, a.Id()), IndexOf(list, b.Id()));
    EXPECT_EQ(platform->WindowFromPoint({150, 100}), a.Id());

    EXPECT_TRUE(platform->SetForegroundWindow(b.Id()));
    EXPECT_EQ(platform->ForegroundWindow(), b.Id());
    EXPECT_EQ(platform->TopLevelWindows().front(), b.Id());
    EXPECT_EQ(platform->WindowFromPoint({150, 100}), b.Id());

    Rect rect;
    ASSERT_TRUE(platform->WindowRect(b.Id(), rect));
    EXPECT_EQ(rect, (Rect{100, 60, 300, 210})) << "no frame without a window manager";
    EXPECT_EQ(platform->Parent(b.Id()), platform->DesktopWindow());

    XUnmapWindow(display, a.Id());
    XSync(display, False);
    list = platform->TopLevelWindows();
    EXPECT_EQ(IndexOf(list, a.Id()), list.size()) << "unmapped windows leave the plain list";
}

}  // namespace
