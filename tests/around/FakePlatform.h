/*
 * Fakes a desktop that holds only the program's own windows. RegisterOwnWindow stores a class and
 * a title under the native id, and the lookups read that map back. Every other query answers with
 * an empty or fixed value, such as a 1280 x 1024 screen.
 */
#pragma once

#include <map>
#include <string>
#include <utility>

#include "platform/Platform.h"

// Just enough desktop for the program's own windows: they register by class and title and can be
// found again; everything else is an empty screen.
class FakePlatform : public Platform {
public:
    std::string_view Name() const override { return "fake"; }
    // Handles come out in ascending order, because the map is sorted by handle.
    std::vector<WindowHandle> TopLevelWindows() override {
        std::vector<WindowHandle> out;
        for (const auto& [handle, window] : m_windows) out.push_back(handle);
        return out;
    }
    std::vector<WindowHandle> ChildWindows(WindowHandle) override { return {}; }
    // The count check comes first because operator[] on a missing handle would insert an empty
    // entry.
    std::string WindowTitle(WindowHandle w) override { return m_windows.count(w) ? m_windows[w].second : ""; }
    std::string WindowClass(WindowHandle w) override { return m_windows.count(w) ? m_windows[w].first : ""; }
    bool WindowRect(WindowHandle, Rect&) override { return false; }
    bool IsWindow(WindowHandle w) override { return m_windows.count(w) != 0; }
    // A window is visible exactly when it is registered.
    bool IsWindowVisible(WindowHandle w) override { return IsWindow(w); }
    bool IsMinimized(WindowHandle) override { return false; }
    WindowHandle Parent(WindowHandle) override { return 0; }
    WindowHandle DesktopWindow() override { return 0; }
    WindowHandle WindowFromPoint(Point) override { return 0; }
    WindowHandle ForegroundWindow() override { return 0; }
    bool SetForegroundWindow(WindowHandle) override { return false; }
    // An empty class or title matches anything. The first match in handle order wins, so
    // FindWindow("", "") returns the lowest registered handle, or 0 when none is registered.
    WindowHandle FindWindow(std::string_view className, std::string_view title) override {
        for (const auto& [handle, window] : m_windows) {
            if ((className.empty() || window.first == className) && (title.empty() || window.second == title)) {
                return handle;
            }
        }
        return 0;
    }
    ShellKind ShellWindowKind(WindowHandle) override { return ShellKind::None; }
    Bitmap CaptureScreen(const Rect&) override { return {}; }
    unsigned SendInput(const std::vector<InputRecord>&) override { return 0; }
    Point CursorPos() override { return {}; }
    void SetCursorPos(Point) override {}
    int16_t AsyncKeyState(int) override { return 0; }
    bool ButtonsSwapped() override { return false; }
    Size ScreenSize() override { return {1280, 1024}; }
    Size ScreenDensity() override { return {96, 96}; }
    // The native id itself becomes the handle; registering the same id again replaces its class
    // and title.
    WindowHandle RegisterOwnWindow(uintptr_t nativeId, std::string_view className, std::string_view title) override {
        m_windows[nativeId] = {std::string(className), std::string(title)};
        return nativeId;
    }
    // Erasing a handle that was never registered does nothing.
    void UnregisterOwnWindow(WindowHandle w) override { m_windows.erase(w); }
    uint32_t TickCount() override { return 0; }
    void Sleep(uint32_t) override {}

private:
    // Maps each handle to its (class, title) pair.
    std::map<WindowHandle, std::pair<std::string, std::string>> m_windows;
};
