#pragma once

#include <windows.h>
#include <shellapi.h>

#include "shell/TrayIconLogic.h"

// The notification-area icon through Shell_NotifyIconA, with menu 137 as its pop-up; TrayIconLogic
// decides when it shows and what its notifications do.
class TrayIcon : public TrayIconLogic {
public:
    static constexpr int kMenuId = 137;

    TrayIcon() = default;
    ~TrayIcon() override;
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // TrayIconData: owner window, icon id 1, callback message 1049, icon 128, tip "Vexlo Wenzo".
    void Fill(HWND owner, HICON icon);
    const NOTIFYICONDATAA& Data() const { return m_data; }

    // --- TrayIconView ---
    // The task bar's notification area is there (its window, "Shell_TrayWnd").
    bool IsTrayAvailable() const override { return m_data.hWnd && FindWindowA("Shell_TrayWnd", nullptr); }
    void ShowIcon() override { Shell_NotifyIconA(NIM_ADD, &m_data); }
    void HideIcon() override;
    void HideOwner() override { ShowWindow(m_data.hWnd, SW_HIDE); }
    void RestoreOwner() override { ShowWindow(m_data.hWnd, SW_RESTORE); }
    void BringOwnerToFront() override { SetForegroundWindow(m_data.hWnd); }
    void ShowMenuAtCursor() override;

private:
    NOTIFYICONDATAA m_data{};
};
