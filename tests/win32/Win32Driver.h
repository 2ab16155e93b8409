#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DesktopDriver.h"
#include "platform/Platform.h"

// Plain Win32 windows of the test's own, painting a known pattern and recording the input they get,
// beside the Win32 platform under test. Windows belong to the calling thread, whose messages are
// pumped while the driver waits.
class Win32Driver final : public DesktopDriver {
public:
    Win32Driver();
    ~Win32Driver() override;
    Win32Driver(const Win32Driver&) = delete;
    Win32Driver& operator=(const Win32Driver&) = delete;

    Platform& Desktop() override { return *m_platform; }

    // Shown, on top and active, its client area where asked, painted. 0 when it cannot be made.
    WindowHandle CreateWindow(const TestWindowSpec& spec) override;
    Point ClientOrigin(WindowHandle w) override;
    void Move(WindowHandle w, Point origin) override;
    void Minimise(WindowHandle w) override;
    void Hide(WindowHandle w) override;
    void Destroy(WindowHandle w) override;
    void SetButtonsSwapped(bool swapped) override;

    // The input w received since the last call, oldest first; waits (a few seconds at most) until
    // at least `expected` pieces arrived.
    std::vector<ReceivedInput> TakeInput(WindowHandle w, std::size_t expected) override;
    // Whether the condition comes true within a few seconds, messages pumped meanwhile.
    bool Eventually(const std::function<bool()>& condition) override;
    std::string Lacks(DesktopGap gap) const override;

    // Handles the window's messages; public for the window procedure.
    struct State;

private:
    void Pump();

    std::unique_ptr<Platform> m_platform;
    std::map<WindowHandle, std::unique_ptr<State>> m_windows;
    bool m_swapChanged = false;
    bool m_swapWas = false;
};
