/*
 * Wraps Shell_NotifyIconA around the single NOTIFYICONDATAA that Fill builds. Showing, hiding and
 * the menu all use its owner window, so Fill must run first; until then HideIcon does nothing.
 */
#include "winapp/TrayIcon.h"

#include <cstring>

TrayIcon::~TrayIcon() {
    HideIcon();
}

void TrayIcon::Fill(HWND owner, HICON icon) {
    m_data = NOTIFYICONDATAA{};
    m_data.cbSize = sizeof(m_data);
    m_data.hWnd = owner;
    m_data.uID = kIconId;
    m_data.uFlags = kValidParts;
    m_data.uCallbackMessage = WM_TRAYNOTIFY;
    m_data.hIcon = icon;
    // The struct was zeroed and at most size-1 characters are copied, so the tip always ends in a
    // null.
    std::strncpy(m_data.szTip, kTip, sizeof(m_data.szTip) - 1);
}

void TrayIcon::HideIcon() {
    if (m_data.hWnd) Shell_NotifyIconA(NIM_DELETE, &m_data);
}

void TrayIcon::ShowMenuAtCursor() {
    POINT cursor{};
    GetCursorPos(&cursor);
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kMenuId));
    if (!menu) return;
    TrackPopupMenu(GetSubMenu(menu, 0), TPM_RIGHTBUTTON | TPM_RIGHTALIGN | TPM_BOTTOMALIGN, cursor.x, cursor.y, 0,
                   m_data.hWnd, nullptr);
    // Posting an empty message after TrackPopupMenu is the documented way to make the menu close
    // properly when the user clicks elsewhere.
    PostMessageA(m_data.hWnd, WM_NULL, 0, 0);
    DestroyMenu(menu);
}
