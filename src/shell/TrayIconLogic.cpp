/*
 * Carries out the tray icon's behaviour through the view's virtual calls and keeps m_bShown in
 * step with the icon: MinimizeToTray sets it, and Remove clears it, whether reached directly, from
 * Restore or from a double click.
 */
#include "shell/TrayIconLogic.h"

bool TrayIconLogic::MinimizeToTray() {
    if (!IsTrayAvailable()) return false;
    HideOwner();
    ShowIcon();
    m_bShown = true;
    return true;
}

long TrayIconLogic::Notify(std::uintptr_t wParam, std::uintptr_t lParam) {
    if (wParam != kIconId) return 0;
    switch (lParam) {
        case kContextMenu:
        case kRightButtonDown:
            BringOwnerToFront();
            ShowMenuAtCursor();
            break;
        case kLeftDoubleClick:
            RestoreOwner();
            // Remove rather than HideIcon alone, so that IsIconShown turns false as well.
            Remove();
            BringOwnerToFront();
            break;
        default:
            break;
    }
    return 0;
}

void TrayIconLogic::Restore() {
    RestoreOwner();
    Remove();
}

void TrayIconLogic::Remove() {
    HideIcon();
    m_bShown = false;
}
