#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/win32/Win32Capture.h"

// The platform on a real Windows desktop: user32 for windows and input, gdi32 for capture. The
// process is made per-monitor DPI aware first, so every rectangle and point is in physical pixels.
// Window handles are the real HWNDs.
class Win32Platform final : public Platform {
public:
    Win32Platform();
    ~Win32Platform() override;

    std::string_view Name() const override { return "win32"; }

    std::vector<WindowHandle> TopLevelWindows() override;
    std::vector<WindowHandle> ChildWindows(WindowHandle parent) override;
    std::string WindowTitle(WindowHandle w) override;
    std::string WindowClass(WindowHandle w) override;
    bool WindowRect(WindowHandle w, Rect& rect) override;
    bool IsWindow(WindowHandle w) override;
    bool IsWindowVisible(WindowHandle w) override;
    bool IsMinimized(WindowHandle w) override;
    WindowHandle Parent(WindowHandle w) override;
    WindowHandle DesktopWindow() override;
    WindowHandle WindowFromPoint(Point screen) override;
    WindowHandle ForegroundWindow() override;
    bool SetForegroundWindow(WindowHandle w) override;
    WindowHandle FindWindow(std::string_view className, std::string_view title) override;
    ShellKind ShellWindowKind(WindowHandle w) override;

    Bitmap CaptureScreen(const Rect& screen) override;

    unsigned SendInput(const std::vector<InputRecord>& records) override;
    Point CursorPos() override;
    void SetCursorPos(Point screen) override;
    int16_t AsyncKeyState(int virtualKey) override;
    bool ButtonsSwapped() override;
    Size ScreenSize() override;
    Size ScreenDensity() override;

    uint32_t TickCount() override;
    void Sleep(uint32_t ms) override;

    // The virtual desktop (every monitor) in screen pixels; may start left of or above 0.
    static Rect VirtualScreen();
    // The SendInput coordinate (0..65535 over a span of extent pixels from origin) that lands
    // exactly on pixel p.
    static int32_t NormaliseOnto(int p, int origin, int extent);

private:
    std::unique_ptr<Win32Capture> m_capture;
};
