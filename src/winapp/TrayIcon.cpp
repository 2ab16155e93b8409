#include "winapp/TrayIcon.h"

#include <cstring>

TrayIcon::~TrayIcon() {
    Remove();
}

void TrayIcon::Fill(HWND owner, HICON icon) {
    m_data = NOTIFYICONDATAA{};
    m_data.cbSize = sizeof(m_data);
    m_data.hWnd = owner;
    m_data.uID = kIconId;
    m_data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_data.uCallbackMessage = kCallbackMessage;
    m_data.hIcon = icon;
    std::strncpy(m_data.szTip, "Vexlo Wenzo", sizeof(m_data.szTip) - 1);
}

void TrayIcon::MinimizeToTray() {
    if (!m_data.hWnd) return;
    ShowWindow(m_data.hWnd, SW_HIDE);
    m_bShown = Shell_NotifyIconA(NIM_ADD, &m_data) != FALSE;
}

LRESULT TrayIcon::Notify(WPARAM wParam, LPARAM lParam) {
    if (wParam != kIconId) return 0;
    switch (static_cast<UINT>(lParam)) {
        case WM_CONTEXTMENU:
        case WM_RBUTTONDOWN:
            ShowMenu();
            break;
        case WM_LBUTTONDBLCLK:
            ShowWindow(m_data.hWnd, SW_RESTORE);
            Remove();
            SetForegroundWindow(m_data.hWnd);
            break;
        default:
            break;
    }
    return 0;
}

void TrayIcon::Restore() {
    ShowWindow(m_data.hWnd, SW_RESTORE);
    Remove();
}

void TrayIcon::Remove() {
    if (!m_data.hWnd) return;
    Shell_NotifyIconA(NIM_DELETE, &m_data);
    m_bShown = false;
}

void TrayIcon::ShowMenu() {
    POINT cursor{};
    GetCursorPos(&cursor);
    SetForegroundWindow(m_data.hWnd);
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kMenuId));
    if (!menu) return;
    m_lastMenuPoint = cursor;
    TrackPopupMenu(GetSubMenu(menu, 0), TPM_RIGHTBUTTON | TPM_RIGHTALIGN | TPM_BOTTOMALIGN, cursor.x, cursor.y, 0,
                   m_data.hWnd, nullptr);
    PostMessageA(m_data.hWnd, WM_NULL, 0, 0);
    DestroyMenu(menu);
}
