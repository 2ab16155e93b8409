/*
 * Keeps the set of armed ids alongside the Win32 timers, so SetTimer before SetWindow still
 * records the id and IsArmed can answer. OnTimer claims only ids in that set, and the destructor
 * kills the armed timers only while the window still exists.
 */
#include "winapp/Win32TimerHost.h"

Win32TimerHost::~Win32TimerHost() {
    if (m_hWnd && IsWindow(m_hWnd)) {
        for (int id : m_armed) ::KillTimer(m_hWnd, static_cast<UINT_PTR>(id));
    }
}

void Win32TimerHost::SetWindow(HWND window) {
    m_hWnd = window;
}

bool Win32TimerHost::OnTimer(UINT_PTR id) {
    // An id not in the set returns false so the window can treat it as its own; with no handler
    // set, an armed id is still reported as handled.
    if (m_armed.count(static_cast<int>(id)) == 0) return false;
    if (m_handler) m_handler(static_cast<int>(id));
    return true;
}

void Win32TimerHost::SetTimer(int id, uint32_t ms) {
    m_armed.insert(id);
    if (m_hWnd) ::SetTimer(m_hWnd, static_cast<UINT_PTR>(id), ms, nullptr);
}

void Win32TimerHost::KillTimer(int id) {
    m_armed.erase(id);
    if (m_hWnd) ::KillTimer(m_hWnd, static_cast<UINT_PTR>(id));
}

void Win32TimerHost::PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Put back for the loop that owns the thread.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}
