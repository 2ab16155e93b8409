#pragma once

#include <windows.h>
#include <shellapi.h>

#include <cstdint>

// The notification-area icon that stands in for the main window while it is hidden in the tray,
// with its pop-up menu (menu 137). The record is filled once at start-up; the icon is added only
// when the window hides into the tray.
class TrayIcon {
public:
    static constexpr UINT kIconId = 1;
    static constexpr UINT kCallbackMessage = WM_USER + 25;  // 1049
    static constexpr int kMenuId = 137;

    TrayIcon() = default;
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // TrayIconData: owner window, icon id 1, callback message 1049, icon 128, tip "Vexlo Wenzo".
    void Fill(HWND owner, HICON icon);
    const NOTIFYICONDATAA& Data() const { return m_data; }

    // Timer 103: hide the owner and show the icon.
    void MinimizeToTray();
    // WM_TRAYNOTIFY; always 0.
    LRESULT Notify(WPARAM wParam, LPARAM lParam);
    // Command 32789.
    void Restore();
    void Remove();
    bool IsShown() const { return m_bShown; }
    // The pop-up menu's last position and flags (for tests).
    POINT LastMenuPoint() const { return m_lastMenuPoint; }

private:
    void ShowMenu();

    NOTIFYICONDATAA m_data{};
    bool m_bShown = false;
    POINT m_lastMenuPoint{-1, -1};
};
