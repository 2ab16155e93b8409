#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bitmap.h"

// The layer that stands where the Windows interfaces stood: windows, screen, input and clock,
// shaped by what the program asks of the desktop and nothing more. Backends live in
// platform/<name>/ (sim: an in-memory desktop for tests; x11: a real X server).

// A top-level or child window; 0 is "no window". On X11 this is the client window's XID.
using WindowHandle = std::uintptr_t;

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Win32 RECT semantics: right and bottom are one past the last pixel (width = right - left).
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Win32-shaped input records, so the program's input algorithms stay literal.
namespace InputFlags {
inline constexpr uint32_t kMouseMove = 0x0001;
inline constexpr uint32_t kMouseLeftDown = 0x0002;
inline constexpr uint32_t kMouseLeftUp = 0x0004;
inline constexpr uint32_t kMouseRightDown = 0x0008;
inline constexpr uint32_t kMouseRightUp = 0x0010;
inline constexpr uint32_t kMouseMiddleDown = 0x0020;
inline constexpr uint32_t kMouseMiddleUp = 0x0040;
inline constexpr uint32_t kMouseAbsolute = 0x8000;
inline constexpr uint32_t kKeyUp = 0x0002;
}  // namespace InputFlags

namespace VirtualKey {
inline constexpr int kLeftButton = 0x01;
inline constexpr int kRightButton = 0x02;
inline constexpr int kMiddleButton = 0x04;
inline constexpr int kControl = 0x11;
inline constexpr int kEscape = 0x1B;
inline constexpr int kSpace = 0x20;
inline constexpr int kDigit0 = 0x30;
}  // namespace VirtualKey

struct MouseInput {
    int32_t dx = 0;  // with kMouseAbsolute: 0..65535 across the primary screen
    int32_t dy = 0;
    uint32_t mouseData = 0;
    uint32_t flags = 0;
    uint32_t time = 0;
    uintptr_t extraInfo = 0;
    friend bool operator==(const MouseInput&, const MouseInput&) = default;
};

struct KeyboardInput {
    uint16_t virtualKey = 0;
    uint16_t scanCode = 0;
    uint32_t flags = 0;
    uint32_t time = 0;
    uintptr_t extraInfo = 0;
    friend bool operator==(const KeyboardInput&, const KeyboardInput&) = default;
};

struct InputRecord {
    enum class Type { Mouse, Keyboard };
    Type type = Type::Mouse;
    MouseInput mouse;
    KeyboardInput keyboard;

    static InputRecord Mouse(uint32_t flags, int32_t dx = 0, int32_t dy = 0) {
        InputRecord r;
        r.type = Type::Mouse;
        r.mouse.flags = flags;
        r.mouse.dx = dx;
        r.mouse.dy = dy;
        return r;
    }
    static InputRecord Key(uint16_t virtualKey, uint32_t flags = 0) {
        InputRecord r;
        r.type = Type::Keyboard;
        r.keyboard.virtualKey = virtualKey;
        r.keyboard.flags = flags;
        return r;
    }
    friend bool operator==(const InputRecord&, const InputRecord&) = default;
};

// Kinds of window that belong to the desktop shell or are transient, never a game window.
enum class ShellKind { None, Dock, Panel, Desktop, Toolbar, Menu, Utility, Splash, Dialog, Tooltip, Notification };

class Platform {
public:
    virtual ~Platform() = default;

    virtual std::string_view Name() const = 0;

    // --- windows ---
    // Top-level windows in z-order, topmost first (hidden ones included; callers filter).
    virtual std::vector<WindowHandle> TopLevelWindows() = 0;
    // Every descendant of a window, in enumeration order (depth first).
    virtual std::vector<WindowHandle> ChildWindows(WindowHandle parent) = 0;
    virtual std::string WindowTitle(WindowHandle w) = 0;
    virtual std::string WindowClass(WindowHandle w) = 0;
    // Outer rectangle in screen pixels, frame included. False when w is not a window.
    virtual bool WindowRect(WindowHandle w, Rect& rect) = 0;
    virtual bool IsWindow(WindowHandle w) = 0;
    virtual bool IsWindowVisible(WindowHandle w) = 0;
    virtual bool IsMinimized(WindowHandle w) = 0;
    // What a caller following one window asks each time: whether the primary button is held (see
    // PrimaryButtonDown), and about the window. rect is read only for a visible window that is not
    // minimised (hasRect false when that fails: the window has gone).
    struct WindowState {
        bool primaryButtonDown = false;
        bool visible = false;
        bool minimized = false;
        bool hasRect = false;
        Rect rect;
    };
    // The answers at once; a platform that can asks for them in one exchange.
    virtual WindowState ReadWindowState(WindowHandle w) {
        WindowState state;
        state.primaryButtonDown = PrimaryButtonDown();
        state.visible = IsWindowVisible(w);
        state.minimized = state.visible && IsMinimized(w);
        state.hasRect = state.visible && !state.minimized && WindowRect(w, state.rect);
        return state;
    }
    // Parent window; the desktop window for a top-level window; 0 for none.
    virtual WindowHandle Parent(WindowHandle w) = 0;
    virtual WindowHandle DesktopWindow() = 0;
    // The topmost visible top-level window containing the screen point (0 when none).
    virtual WindowHandle WindowFromPoint(Point screen) = 0;
    virtual WindowHandle ForegroundWindow() = 0;
    virtual bool SetForegroundWindow(WindowHandle w) = 0;
    // First top-level window whose class and title equal the given texts; an empty text matches any.
    virtual WindowHandle FindWindow(std::string_view className, std::string_view title) = 0;
    virtual ShellKind ShellWindowKind(WindowHandle w) = 0;
    bool IsShellWindow(WindowHandle w) { return ShellWindowKind(w) != ShellKind::None; }

    // --- screen ---
    // Capture of a screen rectangle; pixels outside the screen are black, a rectangle partly off
    // the screen is clipped, never an error. Empty bitmap for an empty rectangle.
    virtual Bitmap CaptureScreen(const Rect& screen) = 0;
    // The same capture, of which only the parts (rectangles in the bitmap's coordinates) are
    // needed: a platform may leave the other pixels unset and save their copying.
    virtual Bitmap CaptureScreenParts(const Rect& screen, const std::vector<Rect>& parts) {
        (void)parts;
        return CaptureScreen(screen);
    }

    // --- input ---
    // Returns the number of records injected.
    virtual unsigned SendInput(const std::vector<InputRecord>& records) = 0;
    virtual Point CursorPos() = 0;
    virtual void SetCursorPos(Point screen) = 0;
    // GetAsyncKeyState semantics: the most significant bit (0x8000) set while the key or mouse
    // button (VirtualKey::kLeftButton ...) is down.
    virtual int16_t AsyncKeyState(int virtualKey) = 0;
    virtual bool ButtonsSwapped() = 0;
    // Whether the primary button (the physical right one of a swapped mouse) is held down.
    virtual bool PrimaryButtonDown() {
        const int button = ButtonsSwapped() ? VirtualKey::kRightButton : VirtualKey::kLeftButton;
        return (static_cast<uint16_t>(AsyncKeyState(button)) & 0x8000u) != 0;
    }
    virtual Size ScreenSize() = 0;
    // Pixels per logical inch, horizontally and vertically.
    virtual Size ScreenDensity() = 0;

    // The program's own top-level windows (main window, bug-report window), made known by the
    // toolkit's native window id. Sets the window's class name where the platform allows it, so
    // that FindWindow finds it by class. Returns the handle the other calls use for it.
    virtual WindowHandle RegisterOwnWindow(uintptr_t nativeId, std::string_view className, std::string_view title) {
        (void)className;
        (void)title;
        return static_cast<WindowHandle>(nativeId);
    }
    virtual void UnregisterOwnWindow(WindowHandle w) { (void)w; }

    // What keeps this platform from seeing or driving other programs' windows (for example a Wayland
    // session, or no input injection); empty when nothing does. Shown once at start-up.
    virtual std::string StartupProblem() { return {}; }
    // The same in a few words that fit a status line; empty when nothing keeps it.
    virtual std::string StartupProblemInBrief() { return {}; }

    // --- clock ---
    virtual uint32_t TickCount() = 0;
    virtual void Sleep(uint32_t ms) = 0;
};

// The process-wide platform the program talks to. Set once at start-up (or by a test fixture).
Platform& CurrentPlatform();
void SetCurrentPlatform(Platform* platform);

// Backend by name: "sim" (an empty simulated desktop) or "x11" (when built). Null when unknown or
// unavailable; the error text says why.
std::unique_ptr<Platform> CreatePlatform(std::string_view backend, std::string* error = nullptr);
