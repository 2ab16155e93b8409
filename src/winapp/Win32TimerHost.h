#pragma once

#include <windows.h>

#include <set>

#include "platform/TimerHost.h"

// The main window's numbered timers as SetTimer and KillTimer give them: WM_TIMER arrives at the
// window, whose handler passes the id to OnTimer. PumpMessages is the PeekMessage loop of a
// serviced wait.
class Win32TimerHost final : public TimerHost {
public:
    Win32TimerHost() = default;
    ~Win32TimerHost() override;

    // The window whose timers these are; timers armed before it exists start once it is set.
    void SetWindow(HWND window);
    // The window's WM_TIMER: true when the id is one of ours (its handler has run).
    bool OnTimer(UINT_PTR id);

    void SetHandler(Handler handler) override { m_handler = std::move(handler); }
    void SetTimer(int id, uint32_t ms) override;
    void KillTimer(int id) override;
    bool IsArmed(int id) const override { return m_armed.count(id) != 0; }
    void PumpMessages() override;

private:
    HWND m_hWnd = nullptr;
    Handler m_handler;
    std::set<int> m_armed;
};
