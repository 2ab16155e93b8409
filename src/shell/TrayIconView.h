#pragma once

// What the tray icon's behaviour (TrayIconLogic) needs from the toolkit: the notification area,
// the main window it stands in for, and menu 137.
class TrayIconView {
public:
    virtual ~TrayIconView() = default;

    // Whether the desktop has a notification area at all.
    virtual bool IsTrayAvailable() const = 0;
    // The icon in the notification area (NIM_ADD / NIM_DELETE).
    virtual void ShowIcon() = 0;
    virtual void HideIcon() = 0;
    // The main window hidden (SW_HIDE), restored (SW_RESTORE), brought to the foreground.
    virtual void HideOwner() = 0;
    virtual void RestoreOwner() = 0;
    virtual void BringOwnerToFront() = 0;
    // Menu 137's pop-up with its bottom-right corner at the cursor, owned by the main window.
    virtual void ShowMenuAtCursor() = 0;
};
