/*
 * Joins a Qt tray icon to the shared tray logic: the constructor builds the icon, its tooltip and
 * a menu whose commands go to the given handler. Activation reaches OnActivated, which turns
 * clicks into notifications. The logic calls back through the view overrides to show the icon, the
 * owner window and the menu.
 */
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

bool TrayIcon::IsTrayAvailable() const {
    // False when no owner was given, when the QPointer has gone null with its widget, when the
    // check is empty, or when the check reports no tray.
    return m_data.owner && m_available && m_available();
}

void TrayIcon::ShowIcon() {
    m_icon->show();
}

void TrayIcon::HideIcon() {
    m_icon->hide();
}

void TrayIcon::HideOwner() {
    if (m_data.owner) m_data.owner->hide();
}

void TrayIcon::RestoreOwner() {
    if (m_data.owner) m_data.owner->showNormal();
}

void TrayIcon::BringOwnerToFront() {
    // A hidden window cannot come to the front; the menu then opens on its own.
    if (m_data.owner && m_data.owner->isVisible()) {
        m_data.owner->raise();
        m_data.owner->activateWindow();
    }
}

void TrayIcon::ShowMenuAtCursor() {
    const QPoint cursor = m_cursor();
    // Sized first so that sizeHint matches what shows: a 200x150 menu at cursor (800, 600) opens
    // at (600, 450).
    m_menu->adjustSize();
    m_menu->popup(PopupTopLeft(cursor, m_menu->sizeHint()));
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
        // Single clicks and any other reason send nothing.
        default:
            break;
    }
}
