#pragma once

#include <cstdint>

#include "shell/TrayIconView.h"

// The notification-area icon that stands in for the hidden main window: its record, when it is
// shown and removed, and what its mouse notifications do. The main window calls MinimizeToTray when
// timer 103 fires, routes WM_TRAYNOTIFY to Notify, command 32789 to Restore and WM_CLOSE to Remove.
// A shell's TrayIcon derives from it and implements TrayIconView.
class TrayIconLogic : public TrayIconView {
public:
    // The record (NOTIFYICONDATA): icon id, valid parts, callback message, icon resource, tip.
    static constexpr unsigned kIconId = 1;
    static constexpr unsigned kNifMessage = 0x1;
    static constexpr unsigned kNifIcon = 0x2;
    static constexpr unsigned kNifTip = 0x4;
    static constexpr unsigned kValidParts = kNifMessage | kNifIcon | kNifTip;
    static constexpr unsigned WM_TRAYNOTIFY = 1049;  // WM_USER + 25
    static constexpr int kIconResource = 128;
    static constexpr const char* kTip = "Vexlo Wenzo";

    // The mouse messages a notification carries in lParam.
    static constexpr std::uintptr_t kContextMenu = 0x7B;       // WM_CONTEXTMENU
    static constexpr std::uintptr_t kLeftButtonDown = 0x201;   // WM_LBUTTONDOWN
    static constexpr std::uintptr_t kLeftButtonUp = 0x202;     // WM_LBUTTONUP
    static constexpr std::uintptr_t kLeftDoubleClick = 0x203;  // WM_LBUTTONDBLCLK
    static constexpr std::uintptr_t kRightButtonDown = 0x204;  // WM_RBUTTONDOWN

    // Timer 103: hides the main window and shows the icon. Without a notification area the window
    // is not hidden (there would be no way back) and stays minimised on the task bar; false then.
    bool MinimizeToTray();
    // WM_TRAYNOTIFY: wParam is the icon id, lParam the mouse message. A right press or the context
    // menu key opens menu 137; a double click restores the window. Always 0.
    long Notify(std::uintptr_t wParam, std::uintptr_t lParam);
    // Command 32789: the window back, the icon gone.
    void Restore();
    // Removes the icon (WM_CLOSE), shown or not.
    void Remove();

    bool IsIconShown() const { return m_bShown; }

private:
    bool m_bShown = false;
};
