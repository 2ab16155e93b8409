#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "../screen/GameScreenFixture.h"
#include "XServer.h"
#include "platform/x11/X11Platform.h"
#include "screen/GameScreen.h"
#include "screen/WindowDiscovery.h"

// Xlib comes last: its macros (None above all) would break the headers above.
// clang-format off
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on
#undef None

// Windows that draw their own decorations (GTK, Chromium) announce the invisible shadow around them
// with _GTK_FRAME_EXTENTS. Such a shadow over the game must neither count as a window in the way of
// the game nor make a small window large enough to be taken for the game window.
namespace {

using namespace marker_art;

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

// A top-level window of the test's own connection whose background is the given picture, so that
// the server repaints it by itself whenever it is uncovered.
class PictureWindow {
public:
    PictureWindow(Display* display, Point origin, const Bitmap& picture, const char* title, const char* className)
        : m_display(display) {
        const Window root = DefaultRootWindow(display);
        const unsigned width = static_cast<unsigned>(picture.Width());
        const unsigned height = static_cast<unsigned>(picture.Height());
        m_pixmap = XCreatePixmap(display, root, width, height, 24);
        XImage* image = XCreateImage(display, DefaultVisual(display, DefaultScreen(display)), 24, ZPixmap, 0, nullptr,
                                     width, height, 32, 0);
        image->data = static_cast<char*>(std::malloc(static_cast<size_t>(image->bytes_per_line) * height));
        for (int y = 0; y < picture.Height(); ++y) {
            for (int x = 0; x < picture.Width(); ++x) {
                XPutPixel(image, x, y, picture.Pixel(x, y));
            }
        }
        GC gc = XCreateGC(display, m_pixmap, 0, nullptr);
        XPutImage(display, m_pixmap, gc, image, 0, 0, 0, 0, width, height);
        XFreeGC(display, gc);
        XDestroyImage(image);

        XSetWindowAttributes attributes{};
        attributes.background_pixmap = m_pixmap;
        m_window = XCreateWindow(display, root, origin.x, origin.y, width, height, 0, CopyFromParent, InputOutput,
                                 CopyFromParent, CWBackPixmap, &attributes);
        // Static gravity: the window manager keeps the client itself where it was asked to be.
        XSizeHints hints{};
        hints.flags = USPosition | USSize | PWinGravity;
        hints.x = origin.x;
        hints.y = origin.y;
        hints.width = static_cast<int>(width);
        hints.height = static_cast<int>(height);
        hints.win_gravity = StaticGravity;
        XSetWMNormalHints(display, m_window, &hints);
        XStoreName(display, m_window, title);
        std::string name = className;
        XClassHint classHint{};
        classHint.res_name = name.data();
        classHint.res_class = name.data();
        XSetClassHint(display, m_window, &classHint);
    }

    ~PictureWindow() {
        XDestroyWindow(m_display, m_window);
        XFreePixmap(m_display, m_pixmap);
        XSync(m_display, False);
    }

    Window Id() const { return m_window; }

    // Undecorated, with a shadow of the given widths (left, right, top, bottom) inside its area.
    void DrawsItsOwnFrame(const long (&shadow)[4]) {
        const Atom motif = XInternAtom(m_display, "_MOTIF_WM_HINTS", False);
        const long hints[5] = {2, 0, 0, 0, 0};  // decorations given, and none of them
        XChangeProperty(m_display, m_window, motif, motif, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(hints), 5);
        const Atom extents = XInternAtom(m_display, "_GTK_FRAME_EXTENTS", False);
        XChangeProperty(m_display, m_window, extents, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(shadow), 4);
    }

    bool Show(X11Platform& platform) {
        XMapWindow(m_display, m_window);
        XSync(m_display, False);
        return WaitFor([&] {
            XWindowAttributes attributes{};
            const auto list = platform.TopLevelWindows();
            return XGetWindowAttributes(m_display, m_window, &attributes) && attributes.map_state == IsViewable &&
                   std::find(list.begin(), list.end(), m_window) != list.end() &&
                   platform.ForegroundWindow() == m_window;
        });
    }

    Point ClientOrigin() const {
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
        return {x, y};
    }

private:
    Display* m_display;
    Pixmap m_pixmap = 0;
    Window m_window = 0;
};

Bitmap Plain(int width, int height, uint32_t rgb) {
    Bitmap picture(width, height, 32);
    picture.Fill(rgb);
    return picture;
}

class ClientShadow : public testing::Test {
protected:
    void SetUp() override {
        if (!XServer::XvfbInstalled()) {
            GTEST_SKIP() << "Xvfb is not installed; the X11 tests need it (package xvfb)";
        }
        server = std::make_unique<XServer>(true, 1280, 1024);
        ASSERT_TRUE(server->Ok()) << server->Error();
        std::string error;
        platform = X11Platform::Open(server->DisplayName().c_str(), &error);
        ASSERT_TRUE(platform) << error;
        display = XOpenDisplay(server->DisplayName().c_str());
        ASSERT_TRUE(display);
        SetCurrentPlatform(platform.get());
        GameScreen::ResetProcessState();
    }

    void TearDown() override {
        GameScreen::ResetProcessState();
        SetCurrentPlatform(nullptr);
        platform.reset();
        if (display) {
            XCloseDisplay(display);
        }
    }

    std::unique_ptr<XServer> server;
    std::unique_ptr<X11Platform> platform;
    Display* display = nullptr;
};

TEST_F(ClientShadow, NeitherHidesTheGameNorMakesAWindowLarge) {
    Bitmap page = Plain(800, 600, 0x30343C);
    DrawMarker(page, 200, 150);
    auto game = std::make_unique<PictureWindow>(display, Point{60, 80}, page, "Vexlo - Chromium", "Chromium");
    ASSERT_TRUE(game->Show(*platform));

    constexpr int kShadow = 48;  // on every side
    const struct {
        const char* name;
        Size client;  // shadow included
    } cases[] = {
        {"a small window's shadow over the anchor", {400, 320}},
        {"a window only its shadow makes large enough for the game", {520, 460}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameScreen::ResetProcessState();
        GameScreen screen;
        bool found = false;
        for (int call = 0; call < 8 && !found; ++call) {
            found = screen.LocateGameArea();
        }
        ASSERT_TRUE(found);
        ASSERT_EQ(screen.GameWindow(), game->Id());
        const Point anchor = WindowToScreen(game->Id(), screen.Anchor()).value();

        // The anchor lies in the shadow's left band, half-way between the window's edge and its
        // visible part.
        const Point origin{anchor.x - kShadow / 2, anchor.y - 100};
        PictureWindow shadowed(display, origin, Plain(c.client.width, c.client.height, 0x808890), "Notes", "Gnote");
        shadowed.DrawsItsOwnFrame({kShadow, kShadow, kShadow, kShadow});
        ASSERT_TRUE(shadowed.Show(*platform));
        ASSERT_EQ(shadowed.ClientOrigin(), origin);

        Rect outer;
        ASSERT_TRUE(platform->WindowRect(shadowed.Id(), outer));
        EXPECT_EQ(outer, (Rect{origin.x + kShadow, origin.y + kShadow, origin.x + c.client.width - kShadow,
                               origin.y + c.client.height - kShadow}));
        EXPECT_EQ(platform->WindowFromPoint(anchor), game->Id());
        EXPECT_EQ(platform->WindowFromPoint({outer.left + 1, outer.top + 1}), shadowed.Id());

        EXPECT_TRUE(screen.FindGameWindow());
        EXPECT_EQ(screen.GameWindow(), game->Id());
        EXPECT_EQ(GameAreaSearch.lockedGameWindow, game->Id());
    }

    {
        // A property that would leave nothing of the window is not believed.
        PictureWindow odd(display, {700, 600}, Plain(100, 80, 0x808890), "Odd", "Odd");
        odd.DrawsItsOwnFrame({60, 60, 10, 10});
        ASSERT_TRUE(odd.Show(*platform));
        Rect outer;
        ASSERT_TRUE(platform->WindowRect(odd.Id(), outer));
        EXPECT_EQ(outer, (Rect{700, 600, 800, 680}));
    }
}

}  // namespace
