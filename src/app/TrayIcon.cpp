#include "app/TrayIcon.h"

#include <QCursor>
#include <QMenu>
#include <QWidget>

#include "ui/ResourceImage.h"

TrayIcon::TrayIcon(const TrayIconData& data, CommandHandler onCommand, QObject* parent)
    : QObject(parent),
      m_data(data),
      m_icon(new QSystemTrayIcon(ResourceIcon(data.iconResource), this)),
      m_menu(BuildTrayMenu(nullptr, std::move(onCommand))),
      m_available([] { return QSystemTrayIcon::isSystemTrayAvailable(); }),
      m_cursor([] { return QCursor::pos(); }) {
    m_icon->setToolTip(m_data.tip);
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { OnActivated(reason); });
}

TrayIcon::~TrayIcon() {
    Remove();
    delete m_menu;
}

bool TrayIcon::MinimizeToTray() {
    if (!m_data.owner || !m_available || !m_available()) return false;
    m_data.owner->hide();
    m_icon->show();
    m_bShown = true;
    return true;
}

long TrayIcon::Notify(std::uintptr_t wParam, std::uintptr_t lParam) {
    if (wParam != m_data.iconId) return 0;
    switch (lParam) {
        case kContextMenu:
        case kRightButtonDown:
            ShowMenu();
            break;
        case kLeftDoubleClick:
            if (m_data.owner) {
                m_data.owner->showNormal();
                Remove();
                m_data.owner->raise();
                m_data.owner->activateWindow();
            }
            break;
        default:
            break;
    }
    return 0;
}

void TrayIcon::Restore() {
    if (m_data.owner) m_data.owner->showNormal();
    Remove();
}

void TrayIcon::Remove() {
    m_icon->hide();
    m_bShown = false;
}

QPoint TrayIcon::PopupTopLeft(QPoint cursor, QSize menuSize) {
    return {cursor.x() - menuSize.width(), cursor.y() - menuSize.height()};
}

void TrayIcon::OnActivated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Context:
            Notify(m_data.iconId, kContextMenu);
            break;
        case QSystemTrayIcon::DoubleClick:
            Notify(m_data.iconId, kLeftDoubleClick);
            break;
        default:
            break;
    }
}

void TrayIcon::ShowMenu() {
    const QPoint cursor = m_cursor();
    if (m_data.owner && m_data.owner->isVisible()) {
        m_data.owner->raise();
        m_data.owner->activateWindow();
    }
    m_menu->adjustSize();
    m_menu->popup(PopupTopLeft(cursor, m_menu->sizeHint()));
}
