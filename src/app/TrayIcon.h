#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QSystemTrayIcon>
#include <cstdint>
#include <functional>

#include "app/AppMenus.h"
#include "app/TrayIconData.h"
#include "shell/TrayIconLogic.h"

class QMenu;

// The tray icon on Qt (QSystemTrayIcon) and its pop-up menu; when it shows and what its
// notifications do is TrayIconLogic's. The menu's commands go to the handler given here.
class TrayIcon : public QObject, public TrayIconLogic {
public:
    using Availability = std::function<bool()>;
    using CursorSource = std::function<QPoint()>;

    TrayIcon(const TrayIconData& data, CommandHandler onCommand, QObject* parent = nullptr);
    ~TrayIcon() override;

    QMenu* Menu() const { return m_menu; }
    const TrayIconData& Data() const { return m_data; }
    QSystemTrayIcon* SystemTrayIcon() const { return m_icon; }

    // Where a menu of this size goes so that its bottom-right corner is at the cursor.
    static QPoint PopupTopLeft(QPoint cursor, QSize menuSize);

    void SetAvailability(Availability available) { m_available = std::move(available); }
    void SetCursorSource(CursorSource cursor) { m_cursor = std::move(cursor); }

protected:
    // --- TrayIconView ---
    bool IsTrayAvailable() const override;
    void ShowIcon() override;
    void HideIcon() override;
    void HideOwner() override;
    void RestoreOwner() override;
    void BringOwnerToFront() override;
    void ShowMenuAtCursor() override;

private:
    void OnActivated(QSystemTrayIcon::ActivationReason reason);

    TrayIconData m_data;
    QSystemTrayIcon* m_icon;
    QMenu* m_menu;
    Availability m_available;
    CursorSource m_cursor;
};
