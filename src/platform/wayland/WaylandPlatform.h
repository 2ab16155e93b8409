#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/Platform.h"
#include "platform/wayland/PipeWireStream.h"
#include "platform/wayland/RemoteSession.h"

// The platform in a Wayland session. Clients there see no other windows and cannot raise one, so the
// screen or window the user shares through the desktop (a remote-desktop session with a screen-cast
// source) is the one candidate window: its pixels come from PipeWire, and pointer and keys go to the
// desktop through the same session, in the shared source's coordinates.
class WaylandPlatform final : public Platform {
public:
    // Starts the session (the desktop may ask the user first). Always returns a platform; when the
    // session could not start, StartupProblem() says why and there is no window to find.
    static std::unique_ptr<WaylandPlatform> Start(std::unique_ptr<RemoteSession> session,
                                                  const std::function<void(const std::string&)>& saveToken);
    ~WaylandPlatform() override;

    std::string_view Name() const override { return "wayland"; }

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

    WindowHandle RegisterOwnWindow(uintptr_t nativeId, std::string_view className, std::string_view title) override;
    void UnregisterOwnWindow(WindowHandle w) override;
    std::string StartupProblem() override { return m_problem; }

    uint32_t TickCount() override;
    void Sleep(uint32_t ms) override;

    // The shared source's handle (the one window this platform knows of).
    static constexpr WindowHandle kSourceWindow = 0x5EC0;
    static constexpr WindowHandle kDesktop = 0x5EC1;

    // Waits for at least `count` frames in all; for tests and the start-up.
    bool WaitForFrames(uint64_t count, int timeoutMs);
    uint64_t FrameCount();

private:
    WaylandPlatform() = default;
    bool Live();
    Rect SourceRect();
    void WarmUp();
    void Move(Point p);
    bool SendMouse(const MouseInput& input);
    bool SendKey(const KeyboardInput& input);

    std::unique_ptr<RemoteSession> m_session;
    std::unique_ptr<PipeWireStream> m_stream;
    std::string m_problem;
    bool m_isWindow = false;
    bool m_reportedEnd = false;
    // Where the program last put the pointer: the only place of it the program knows.
    Point m_lastTarget;
    std::set<int> m_keysDown;
    std::set<int> m_buttonsDown;
    std::map<WindowHandle, std::pair<std::string, std::string>> m_ownWindows;
};
