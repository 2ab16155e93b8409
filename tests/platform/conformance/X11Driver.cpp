/*
 * Drives the X11 backend by making test windows with raw Xlib on a display connection separate
 * from the platform's, under a window manager on a server shared by the run. Each window's
 * background is a pixmap holding the pattern, so the server repaints it without an event loop;
 * m_windows owns these windows and pixmaps until Destroy or the destructor. Each action sends its
 * request, calls XSync, then uses Poll until the platform reports the effect. TakeInput reads
 * input from the driver's own event queue, and the pointer mapping is saved before its first
 * change and restored at teardown.
 */
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "DesktopConformance.h"
#include "XServer.h"
#include "platform/KeyMapping.h"
#include "platform/x11/X11Platform.h"

// Xlib comes last: its macros (None above all) would break the headers above.
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on
#undef None

// The X11 driver: plain windows of a connection of its own under openbox on Xvfb. One server for
// the whole run (a fresh platform and connection per test), so the suite runs as one process.
namespace {

// Only presses and releases are selected, so pointer motion never enters the queue that TakeInput
// reads.
constexpr long kInputMask = ButtonPressMask | ButtonReleaseMask | KeyPressMask | KeyReleaseMask;

// Checks every 5 ms for up to 3 s by default, then once more, and returns that last result.
bool Poll(const std::function<bool()>& condition, int ms = 3000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

XServer& SharedServer() {
    // Made on first use and kept until exit, so every test shares one server.
    static const std::unique_ptr<XServer> server = std::make_unique<XServer>(true, 1024, 768);
    return *server;
}

// Returns the lowest virtual key from 1 to 255 whose keysym list holds keysym, or 0 when none
// does; keysym 0 always gives 0.
int VirtualKeyOf(unsigned long keysym) {
    for (int vk = 1; vk < 256; ++vk) {
        for (unsigned long candidate : KeysymsForVirtualKey(vk)) {
            if (candidate != 0 && candidate == keysym) {
                return vk;
            }
        }
    }
    return 0;
}

class X11Driver final : public DesktopDriver {
public:
    X11Driver(std::unique_ptr<X11Platform> platform, Display* display)
        : m_platform(std::move(platform)), m_display(display) {}

    ~X11Driver() override {
        // Nothing a failed test left behind may reach the next one: held buttons and keys, a
        // swapped mouse, windows.
        using namespace InputFlags;
        // Each button or Control key the platform still sees held gets its release, before the
        // mapping and windows are put back.
        const std::pair<int, uint32_t> held[] = {{VirtualKey::kLeftButton, kMouseLeftUp},
                                                 {VirtualKey::kRightButton, kMouseRightUp},
                                                 {VirtualKey::kMiddleButton, kMouseMiddleUp}};
        for (const auto& [key, up] : held) {
            if (m_platform->AsyncKeyState(key)) {
                m_platform->SendInput({InputRecord::Mouse(up)});
            }
        }
        if (m_platform->AsyncKeyState(VirtualKey::kControl)) {
            m_platform->SendInput({InputRecord::Key(VirtualKey::kControl, kKeyUp)});
        }
        // m_normalMapping is filled only once SetButtonsSwapped has run, so a mapping the test
        // never touched is left alone.
        if (!m_normalMapping.empty()) {
            SetMapping(m_normalMapping);
        }
        std::vector<WindowHandle> gone;
        for (const auto& [window, pixmap] : m_windows) {
            XDestroyWindow(m_display, window);
            XFreePixmap(m_display, pixmap);
            gone.push_back(window);
        }
        // One XSync sends all the destroys before the wait.
        XSync(m_display, False);
        // The next test's connection gets the same window ids: the window manager must have let go
        // of these first, or it takes the new windows for the old ones.
        Poll([&] {
            const auto list = m_platform->TopLevelWindows();
            return std::none_of(gone.begin(), gone.end(),
                                [&](WindowHandle w) { return std::find(list.begin(), list.end(), w) != list.end(); });
        });
        // The platform's connection closes before the driver's own.
        m_platform.reset();
        XCloseDisplay(m_display);
    }

    Platform& Desktop() override { return *m_platform; }

    WindowHandle CreateWindow(const TestWindowSpec& spec) override {
        const Window root = DefaultRootWindow(m_display);
        const auto width = static_cast<unsigned>(spec.size.width);
        const auto height = static_cast<unsigned>(spec.size.height);
        // The pattern is the window's background, so the server repaints it whenever it is uncovered.
        const Pixmap pixmap = XCreatePixmap(m_display, root, width, height, 24);
        XImage* image = XCreateImage(m_display, DefaultVisual(m_display, DefaultScreen(m_display)), 24, ZPixmap, 0,
                                     nullptr, width, height, 32, 0);
        // Xlib has worked out bytes_per_line from the width and the 32-bit pad, and XDestroyImage
        // frees this buffer together with the image.
        image->data = static_cast<char*>(std::malloc(static_cast<size_t>(image->bytes_per_line) * height));
        for (int y = 0; y < spec.size.height; ++y) {
            for (int x = 0; x < spec.size.width; ++x) {
                XPutPixel(image, x, y, PatternPixel(spec.seed, x, y));
            }
        }
        GC gc = XCreateGC(m_display, pixmap, 0, nullptr);
        XPutImage(m_display, pixmap, gc, image, 0, 0, 0, 0, width, height);
        XFreeGC(m_display, gc);
        XDestroyImage(image);

        XSetWindowAttributes attributes{};
        attributes.background_pixmap = pixmap;
        attributes.event_mask = kInputMask;
        const Window w = XCreateWindow(m_display, root, spec.origin.x, spec.origin.y, width, height, 0, CopyFromParent,
                                       InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
        // Recorded at once, so the destructor frees the window even if it never shows.
        m_windows[w] = pixmap;
        // Static gravity: the window manager keeps the client area itself where it is asked to be.
        XSizeHints hints{};
        hints.flags = USPosition | USSize | PWinGravity;
        hints.x = spec.origin.x;
        hints.y = spec.origin.y;
        hints.width = spec.size.width;
        hints.height = spec.size.height;
        hints.win_gravity = StaticGravity;
        XSetWMNormalHints(m_display, w, &hints);
        XStoreName(m_display, w, spec.title.c_str());
        // A writable copy is needed because XClassHint takes non-const char pointers.
        std::string className = kTestWindowClass;
        XClassHint classHint{};
        classHint.res_name = className.data();
        classHint.res_class = className.data();
        XSetClassHint(m_display, w, &classHint);
        XMapWindow(m_display, w);
        XSync(m_display, False);
        // Managed, framed, placed, in front and active: the window manager does these one by one.
        const Rect client{spec.origin.x, spec.origin.y, spec.origin.x + spec.size.width,
                          spec.origin.y + spec.size.height};
        // Each check waits on a separate step of the window manager: viewable, listed, foreground,
        // first in the list, client at origin, and a frame whose top edge lies above the client.
        // find runs before front, so front is never taken on an empty list. A window that misses
        // any step within 3 s gives 0.
        const bool shown = Poll([&] {
            XWindowAttributes state{};
            const auto list = m_platform->TopLevelWindows();
            Rect outer;
            return XGetWindowAttributes(m_display, w, &state) && state.map_state == IsViewable &&
                   std::find(list.begin(), list.end(), w) != list.end() && m_platform->ForegroundWindow() == w &&
                   list.front() == w && ClientOrigin(w) == spec.origin && m_platform->WindowRect(w, outer) &&
                   outer.left <= client.left && outer.top < client.top && outer.right >= client.right &&
                   outer.bottom >= client.bottom;
        });
        return shown ? w : 0;
    }

    // Translating the window's own (0, 0) into root coordinates gives the client corner on screen,
    // whatever frame surrounds it.
    Point ClientOrigin(WindowHandle w) override {
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(m_display, w, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
        return {x, y};
    }

    void Move(WindowHandle w, Point origin) override {
        // Under static gravity the position given is the client's, so the wait compares
        // ClientOrigin with origin directly.
        XMoveWindow(m_display, w, origin.x, origin.y);
        XSync(m_display, False);
        Poll([&] { return ClientOrigin(w) == origin; });
    }

    void Minimise(WindowHandle w) override {
        // Iconifying asks the window manager to act, and the wait ends when the platform sees the
        // window minimised or after 3 s.
        XIconifyWindow(m_display, w, DefaultScreen(m_display));
        XSync(m_display, False);
        Poll([&] { return m_platform->IsMinimized(w); });
    }

    void Hide(WindowHandle w) override {
        // Withdrawing unmaps the window and tells the window manager to stop managing it; the wait
        // is on the platform's visibility.
        XWithdrawWindow(m_display, w, DefaultScreen(m_display));
        XSync(m_display, False);
        Poll([&] { return !m_platform->IsWindowVisible(w); });
    }

    void Destroy(WindowHandle w) override {
        const auto it = m_windows.find(w);
        // A handle this driver did not make, or has already destroyed, is ignored.
        if (it == m_windows.end()) {
            return;
        }
        XDestroyWindow(m_display, it->first);
        XFreePixmap(m_display, it->second);
        m_windows.erase(it);
        XSync(m_display, False);
        // The wait ends when both the server and the platform's window list have dropped the
        // window.
        Poll([&] {
            const auto list = m_platform->TopLevelWindows();
            return !m_platform->IsWindow(w) && std::find(list.begin(), list.end(), w) == list.end();
        });
    }

    void SetButtonsSwapped(bool swapped) override {
        // The buffer holds the mapping of up to 32 buttons, and with fewer than 3 there is nothing
        // to swap.
        unsigned char map[32] = {};
        const int count = XGetPointerMapping(m_display, map, sizeof map);
        if (count < 3) {
            return;
        }
        std::vector<unsigned char> mapping(map, map + count);
        // The first call saves the mapping as it stood, and every call starts from that copy, so
        // calling with true twice still swaps only once. {1, 2, 3, 4, 5} becomes {3, 2, 1, 4, 5},
        // so physical button 1 reports as logical 3.
        if (m_normalMapping.empty()) {
            m_normalMapping = mapping;
        }
        mapping = m_normalMapping;
        if (swapped) {
            std::swap(mapping[0], mapping[2]);
        }
        SetMapping(mapping);
    }

    std::vector<ReceivedInput> TakeInput(WindowHandle w, std::size_t expected) override {
        std::vector<ReceivedInput> taken;
        const auto drain = [&] {
            XEvent event{};
            while (XCheckWindowEvent(m_display, w, kInputMask, &event)) {
                taken.push_back(Convert(event));
            }
            return taken.size() >= expected;
        };
        // XSync first, so events from input already sent are in the queue. XCheckWindowEvent takes
        // only w's selected events and leaves all others queued.
        XSync(m_display, False);
        Poll(drain);
        return taken;
    }

    bool Eventually(const std::function<bool()>& condition) override { return Poll(condition); }

private:
    // The mapping cannot change while the server still sees a button down: retried for a while.
    void SetMapping(std::vector<unsigned char> mapping) {
        // Retries every 5 ms, and if the server still refuses after 3 s the call returns anyway.
        Poll([&] {
            return XSetPointerMapping(m_display, mapping.data(), static_cast<int>(mapping.size())) == MappingSuccess;
        });
        XSync(m_display, False);
    }

    static ReceivedInput Convert(XEvent& event) {
        ReceivedInput input;
        switch (event.type) {
            case ButtonPress:
            case ButtonRelease:
                input.kind =
                    event.type == ButtonPress ? ReceivedInput::Kind::ButtonDown : ReceivedInput::Kind::ButtonUp;
                // X reports the logical button after the pointer mapping, counted as ReceivedInput
                // counts it: 1 primary, 2 middle, 3 secondary.
                input.button = static_cast<int>(event.xbutton.button);
                input.client = {event.xbutton.x, event.xbutton.y};
                input.control = (event.xbutton.state & ControlMask) != 0;
                break;
            default:
                input.kind = event.type == KeyPress ? ReceivedInput::Kind::KeyDown : ReceivedInput::Kind::KeyUp;
                // Index 0 takes the keycode's unshifted keysym, which VirtualKeyOf then maps back.
                input.virtualKey = VirtualKeyOf(XLookupKeysym(&event.xkey, 0));
                input.control = (event.xkey.state & ControlMask) != 0;
                break;
        }
        return input;
    }

    std::unique_ptr<X11Platform> m_platform;
    Display* m_display;
    std::map<Window, Pixmap> m_windows;
    std::vector<unsigned char> m_normalMapping;
};

DesktopBackend X11Backend() {
    return {"X11", [](std::string& why, bool& skip) -> std::unique_ptr<DesktopDriver> {
                // A missing server program skips the test; every later failure fails it with its
                // reason.
                if (!XServer::XvfbInstalled()) {
                    why = "Xvfb is not installed; the X11 tests need it (package xvfb)";
                    skip = true;
                    return nullptr;
                }
                XServer& server = SharedServer();
                if (!server.Ok()) {
                    why = server.Error();
                    return nullptr;
                }
                auto platform = X11Platform::Open(server.DisplayName().c_str(), &why);
                if (!platform) {
                    return nullptr;
                }
                // A second connection, opened after the platform's, carries the driver's own
                // windows, events and pointer mapping.
                Display* display = XOpenDisplay(server.DisplayName().c_str());
                if (!display) {
                    why = "cannot connect to " + server.DisplayName();
                    return nullptr;
                }
                return std::make_unique<X11Driver>(std::move(platform), display);
            }};
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(X11, DesktopConformance, testing::Values(X11Backend()), BackendName);
