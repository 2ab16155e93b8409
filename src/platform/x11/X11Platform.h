#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/x11/X11Capture.h"

struct _XDisplay;

// The platform on a real X server: windows through the EWMH properties of the window manager
// (with a plain stacking walk when there is none), capture from the root window, input through
// XTest. It keeps a connection of its own and is used from one thread.
class X11Platform final : public Platform {
public:
    // Null with a reason when the display cannot be opened; nullptr opens $DISPLAY.
    static std::unique_ptr<X11Platform> Open(const char* displayName, std::string* error);
    ~X11Platform() override;

    std::string_view Name() const override { return "x11"; }

    std::vector<WindowHandle> TopLevelWindows() override;
    std::vector<WindowHandle> ChildWindows(WindowHandle parent) override;
    std::string WindowTitle(WindowHandle w) override;
    std::string WindowClass(WindowHandle w) override;
    bool WindowRect(WindowHandle w, Rect& rect) override;
    bool IsWindow(WindowHandle w) override;
    bool IsWindowVisible(WindowHandle w) override;
    bool IsMinimized(WindowHandle w) override;
    WindowState ReadWindowState(WindowHandle w) override;
    WindowHandle Parent(WindowHandle w) override;
    WindowHandle DesktopWindow() override;
    WindowHandle WindowFromPoint(Point screen) override;
    WindowHandle ForegroundWindow() override;
    bool SetForegroundWindow(WindowHandle w) override;
    WindowHandle FindWindow(std::string_view className, std::string_view title) override;
    ShellKind ShellWindowKind(WindowHandle w) override;

    Bitmap CaptureScreen(const Rect& screen) override;
    Bitmap CaptureScreenParts(const Rect& screen, const std::vector<Rect>& parts) override;
    X11Capture& Capturer() { return *m_capture; }

    unsigned SendInput(const std::vector<InputRecord>& records) override;
    Point CursorPos() override;
    void SetCursorPos(Point screen) override;
    int16_t AsyncKeyState(int virtualKey) override;
    bool ButtonsSwapped() override;
    bool PrimaryButtonDown() override;
    Size ScreenSize() override;
    Size ScreenDensity() override;

    WindowHandle RegisterOwnWindow(uintptr_t nativeId, std::string_view className, std::string_view title) override;
    void UnregisterOwnWindow(WindowHandle w) override;
    std::string StartupProblem() override;
    std::string StartupProblemInBrief() override;
    static constexpr const char* kWaylandSessionBrief = "Can't see Wayland apps";
    static constexpr const char* kNoInputBrief = "Hints only: no input";

    uint32_t TickCount() override;
    void Sleep(uint32_t ms) override;

    // Whether a window manager with EWMH support runs now (else the plain stacking walk is used).
    bool HasEwmh();

private:
    enum AtomIndex {
        kNetClientListStacking,
        kNetSupportingWmCheck,
        kNetWmName,
        kUtf8String,
        kNetFrameExtents,
        kGtkFrameExtents,
        kNetWmState,
        kNetWmStateHidden,
        kWmState,
        kNetActiveWindow,
        kNetWmWindowType,
        kTypeDock,
        kTypeDesktop,
        kTypeToolbar,
        kTypeMenu,
        kTypeUtility,
        kTypeSplash,
        kTypeDialog,
        kTypeTooltip,
        kTypeNotification,
        kTypeDropdownMenu,
        kTypePopupMenu,
        kTypeCombo,
        kTypeNormal,
        kWenzoTimestamp,
        kAtomCount
    };

    // What AskWindow asks about a window, combined.
    enum Ask : unsigned { kAskVisible = 1, kAskMinimized = 2, kAskRect = 4, kAskButton = 8 };

    explicit X11Platform(_XDisplay* display);
    WindowState AskWindow(unsigned long window, unsigned asks);
    unsigned long Root() const;
    unsigned long AtomOf(AtomIndex i) const { return m_atoms[i]; }
    std::vector<unsigned long> ReadLongs(unsigned long window, unsigned long property, unsigned long type);
    std::optional<std::string> ReadBytes(unsigned long window, unsigned long property, unsigned long type);
    bool HasWmState(unsigned long window);
    unsigned long ClientOf(unsigned long frame, int depth);
    unsigned long TopLevelOf(unsigned long window);
    std::vector<unsigned long> StackingWalk();
    bool SendMouse(const MouseInput& input);
    bool SendKey(const KeyboardInput& input);
    unsigned long ServerTime();
    // Drops the cached client list when the root's events say it changed.
    void TakeRootPropertyChanges();
    bool ButtonDown(int physicalButton);

    _XDisplay* m_display;
    int m_screen;
    bool m_hasXTest = false;
    std::vector<unsigned long> m_atoms;
    unsigned long m_timeWindow = 0;
    std::unique_ptr<X11Capture> m_capture;
    std::set<WindowHandle> m_ownWindows;
    // The running window manager's check window, watched for its destruction; 0 when none is known.
    unsigned long m_wmCheck = 0;
    // The window manager's client list as last read (bottom first), kept until the root says it
    // changed; read under the manager whose check window is m_clientListManager.
    std::optional<std::vector<unsigned long>> m_clientList;
    unsigned long m_clientListManager = 0;
    // Classes of the windows the last FindWindow saw listed.
    std::map<WindowHandle, std::string> m_classCache;
};
