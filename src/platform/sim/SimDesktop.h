#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "platform/sim/PixelSource.h"

// What a test says about a window when it creates one; every field can be changed later.
struct SimWindowSpec {
    std::string title;
    std::string className;
    Rect rect;  // outer rectangle in screen pixels, also for child windows
    bool visible = true;
    bool minimized = false;
    WindowHandle parent = 0;  // 0 for a top-level window
    ShellKind shellKind = ShellKind::None;
    // What the window shows. Without one, a top-level window shows its blank colour and a child
    // window draws nothing over its parent.
    PixelSource pixels;
    uint32_t blankColour = 0x00F0F0F0;  // 0x00RRGGBB
    // A new visible top-level window goes to the top of the z-order and, with this set, becomes the
    // foreground window, as a newly opened application window does.
    bool activate = true;
};

// Logical mouse buttons as a window sees them: with swapped buttons the physical right button is
// the primary one.
enum class SimButton { Primary, Secondary, Middle };

// One piece of input as the receiving window sees it.
struct SimInputEvent {
    enum class Kind { MouseMove, ButtonDown, ButtonUp, KeyDown, KeyUp };
    Kind kind = Kind::MouseMove;
    SimButton button = SimButton::Primary;  // button events
    int virtualKey = 0;                     // key events
    Point screen;                           // cursor position in screen pixels
    Point window;                           // the same point in the receiving window's coordinates
    uint32_t time = 0;                      // virtual tick count
};

using SimInputListener = std::function<void(const SimInputEvent&)>;

// One record passed to SendInput, with what the desktop made of it.
struct SimInputLogEntry {
    InputRecord record;
    uint32_t time = 0;            // virtual tick count when it was sent
    Point cursor;                 // cursor position after the record
    WindowHandle target = 0;      // window that received it (0: none)
    bool buttonsSwapped = false;  // the setting when it was sent
};

// An in-memory desktop: windows with pixels, z-order, foreground, cursor, buttons and keys, an input
// log and a virtual clock. Deterministic: nothing depends on real time or on a display. Everything
// runs on the caller's thread, except that TickCount may be read from any thread.
//
// Mouse input goes to the top-level window under the cursor; key input to the foreground window.
// A button press on a window that is not in front activates and raises it (click to focus).
class SimDesktop : public Platform {
public:
    explicit SimDesktop(Size screen = {1920, 1080});
    ~SimDesktop() override;

    // --- windows (test side) ---
    WindowHandle CreateWindow(SimWindowSpec spec);
    // Destroys the window and its descendants.
    void DestroyWindow(WindowHandle w);
    void SetTitle(WindowHandle w, std::string_view title);
    void SetClassName(WindowHandle w, std::string_view className);
    // Moves and resizes the window; its descendants move with it.
    void SetWindowRect(WindowHandle w, const Rect& rect);
    void SetVisible(WindowHandle w, bool visible);
    void SetMinimized(WindowHandle w, bool minimized);
    void SetShellKind(WindowHandle w, ShellKind kind);
    void SetPixels(WindowHandle w, PixelSource pixels);
    void SetBlankColour(WindowHandle w, uint32_t rgb);
    // Receives the input that reaches the window; an empty function removes the listener.
    void SetInputListener(WindowHandle w, SimInputListener listener);

    // Z-order of top-level windows (child windows keep their parent's place).
    void Raise(WindowHandle w);
    void Lower(WindowHandle w);
    // Puts w directly below (or above) the other top-level window.
    void PlaceBelow(WindowHandle w, WindowHandle other);
    void PlaceAbove(WindowHandle w, WindowHandle other);

    // The window's own picture at its full size, as if nothing covered it (children included).
    Bitmap RenderWindow(WindowHandle w);

    // --- screen (test side) ---
    void SetScreenSize(Size size);
    void SetScreenDensity(Size dotsPerInch);
    void SetDesktopColour(uint32_t rgb);
    void SetDesktopPixels(PixelSource pixels);

    // --- input (test side) ---
    // Holds or releases a physical key or mouse button (VirtualKey codes): changes only what
    // AsyncKeyState reports, as a user's hand on the mouse would, without sending events.
    void PressButton(int virtualKey) { SetKeyDown(virtualKey, true); }
    void ReleaseButton(int virtualKey) { SetKeyDown(virtualKey, false); }
    void SetKeyDown(int virtualKey, bool down);
    // The user holds (or lets go of) the primary button: the physical right one when swapped.
    void HoldPrimaryButton(bool held) {
        SetKeyDown(m_buttonsSwapped ? VirtualKey::kRightButton : VirtualKey::kLeftButton, held);
    }
    void SetButtonsSwapped(bool swapped) { m_buttonsSwapped = swapped; }
    // With this off, clicks no longer bring the clicked window to the front.
    void SetClickActivates(bool activates) { m_clickActivates = activates; }

    const std::vector<SimInputLogEntry>& InputLog() const { return m_inputLog; }
    void ClearInputLog() { m_inputLog.clear(); }
    // Screen points of the button-down records in the log for a logical button, in order.
    std::vector<Point> ClickPoints(SimButton button = SimButton::Primary) const;

    // --- clock (test side) ---
    // Virtual milliseconds since an arbitrary start; TickCount is its low 32 bits.
    uint64_t Now() const { return m_now; }
    void SetNow(uint64_t ms) { m_now = ms; }
    // Moves the clock on and then tells every time listener the new time.
    void Advance(uint32_t ms);
    int AddTimeListener(std::function<void(uint64_t now)> listener);
    void RemoveTimeListener(int id);
    // Runs after every Sleep (after the clock has moved on), with the slept milliseconds.
    void SetSleepHook(std::function<void(uint32_t ms)> hook) { m_sleepHook = std::move(hook); }
    // Runs when a window's rectangle is asked for, before it is read: a test may destroy the window
    // there, as when it closes between two calls of a caller.
    void SetWindowRectHook(std::function<void(WindowHandle w)> hook) { m_windowRectHook = std::move(hook); }

    // --- Platform ---
    std::string_view Name() const override { return "sim"; }
    std::vector<WindowHandle> TopLevelWindows() override;
    std::vector<WindowHandle> ChildWindows(WindowHandle parent) override;
    std::string WindowTitle(WindowHandle w) override;
    std::string WindowClass(WindowHandle w) override;
    bool WindowRect(WindowHandle w, Rect& rect) override;
    bool IsWindow(WindowHandle w) override;
    bool IsWindowVisible(WindowHandle w) override;
    bool IsMinimized(WindowHandle w) override;
    WindowHandle Parent(WindowHandle w) override;
    WindowHandle DesktopWindow() override { return kDesktopHandle; }
    WindowHandle WindowFromPoint(Point screen) override;
    WindowHandle ForegroundWindow() override { return m_foreground; }
    bool SetForegroundWindow(WindowHandle w) override;
    WindowHandle FindWindow(std::string_view className, std::string_view title) override;
    ShellKind ShellWindowKind(WindowHandle w) override;

    Bitmap CaptureScreen(const Rect& screen) override;
    // The pixels outside the parts are poisoned (kUnsetPixel), so that a read of them shows.
    Bitmap CaptureScreenParts(const Rect& screen, const std::vector<Rect>& parts) override;
    static constexpr uint32_t kUnsetPixel = 0xFF00FF;

    unsigned SendInput(const std::vector<InputRecord>& records) override;
    Point CursorPos() override { return m_cursor; }
    void SetCursorPos(Point screen) override;
    int16_t AsyncKeyState(int virtualKey) override;
    bool ButtonsSwapped() override { return m_buttonsSwapped; }
    Size ScreenSize() override { return m_screen; }
    Size ScreenDensity() override { return m_density; }

    WindowHandle RegisterOwnWindow(uintptr_t nativeId, std::string_view className, std::string_view title) override;
    void UnregisterOwnWindow(WindowHandle w) override;

    uint32_t TickCount() override { return static_cast<uint32_t>(m_now.load()); }
    void Sleep(uint32_t ms) override;

    static constexpr WindowHandle kDesktopHandle = 0x10;

private:
    struct Window {
        SimWindowSpec spec;
        std::vector<WindowHandle> children;  // creation order
        SimInputListener listener;
    };

    Window* Find(WindowHandle w);
    const Window* Find(WindowHandle w) const;
    bool IsTopLevel(WindowHandle w) const;
    bool IsShown(WindowHandle w) const;
    void RemoveFromZOrder(WindowHandle w);
    void FixForeground();
    void Paint(WindowHandle w, Bitmap& canvas, Point origin, const Rect& clip);
    void MoveCursor(Point screen);
    void Deliver(WindowHandle w, SimInputEvent event);
    WindowHandle ApplyMouse(const MouseInput& mouse);
    WindowHandle ApplyKey(const KeyboardInput& key);
    void Button(int physical, bool down, WindowHandle& target);

    std::map<WindowHandle, Window> m_windows;
    std::vector<WindowHandle> m_zOrder;  // top-level windows, topmost first
    std::map<uintptr_t, WindowHandle> m_ownWindows;
    WindowHandle m_nextHandle = 0x100;
    WindowHandle m_foreground = 0;

    Size m_screen;
    Size m_density{96, 96};
    PixelSource m_desktopPixels;
    uint32_t m_desktopColour = 0x003A6EA5;

    Point m_cursor;
    bool m_keys[256] = {};
    bool m_buttonsSwapped = false;
    bool m_clickActivates = true;
    std::vector<SimInputLogEntry> m_inputLog;

    std::atomic<uint64_t> m_now{100000};
    std::map<int, std::function<void(uint64_t)>> m_timeListeners;
    int m_nextListenerId = 1;
    std::function<void(uint32_t)> m_sleepHook;
    std::function<void(WindowHandle)> m_windowRectHook;
};
