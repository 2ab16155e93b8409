#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QSystemTrayIcon>
#include <cstdint>
#include <functional>

#include "app/AppMenus.h"
#include "app/TrayIconData.h"

class QMenu;

// The tray icon that stands in for the hidden main window, and its pop-up menu. The main window
// calls MinimizeToTray when timer 103 fires, routes WM_TRAYNOTIFY to Notify, command 32789 to
// Restore and WM_CLOSE to Remove; the menu's commands go to the handler given here.
class TrayIcon : public QObject {
public:
    static constexpr unsigned WM_TRAYNOTIFY = 1049;
    static constexpr std::uintptr_t kContextMenu = 0x7B;       // WM_CONTEXTMENU
    static constexpr std::uintptr_t kLeftButtonDown = 0x201;   // WM_LBUTTONDOWN
    static constexpr std::uintptr_t kLeftButtonUp = 0x202;     // WM_LBUTTONUP
    static constexpr std::uintptr_t kLeftDoubleClick = 0x203;  // WM_LBUTTONDBLCLK
    static constexpr std::uintptr_t kRightButtonDown = 0x204;  // WM_RBUTTONDOWN

    using Availability = std::function<bool()>;
    using CursorSource = std::function<QPoint()>;

    TrayIcon(const TrayIconData& data, CommandHandler onCommand, QObject* parent = nullptr);
    ~TrayIcon() override;

    // Timer 103: hides the main window and shows the icon. Without a system tray the window is not
    // hidden (there would be no way back) and stays minimised on the task bar; false then.
    bool MinimizeToTray();
    // WM_TRAYNOTIFY: wParam is the icon id, lParam the mouse message. Always 0.
    long Notify(std::uintptr_t wParam, std::uintptr_t lParam);
    // Command 32789: the window back, the icon gone.
    void Restore();
    // Removes the icon (WM_CLOSE), shown or not.
    void Remove();

    bool IsIconShown() const { return m_bShown; }
    QMenu* Menu() const { return m_menu; }
    const TrayIconData& Data() const { return m_data; }
    QSystemTrayIcon* SystemTrayIcon() const { return m_icon; }

    // Where a menu of this size goes so that its bottom-right corner is at the cursor.
    static QPoint PopupTopLeft(QPoint cursor, QSize menuSize);

    void SetAvailability(Availability available) { m_available = std::move(available); }
    void SetCursorSource(CursorSource cursor) { m_cursor = std::move(cursor); }

private:
    void OnActivated(QSystemTrayIcon::ActivationReason reason);
    void ShowMenu();

    TrayIconData m_data;
    QSystemTrayIcon* m_icon;
    QMenu* m_menu;
    Availability m_available;
    CursorSource m_cursor;
    bool m_bShown = false;
};
