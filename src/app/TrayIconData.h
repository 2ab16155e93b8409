#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "shell/TrayIconLogic.h"

// The one notification-area icon record of the process, filled at start-up; the icon itself is
// added only while the main window hides in the tray.
struct TrayIconData {
    static constexpr unsigned kNifMessage = TrayIconLogic::kNifMessage;
    static constexpr unsigned kNifIcon = TrayIconLogic::kNifIcon;
    static constexpr unsigned kNifTip = TrayIconLogic::kNifTip;

    QPointer<QWidget> owner;  // the main window
    unsigned iconId = TrayIconLogic::kIconId;
    unsigned validParts = TrayIconLogic::kValidParts;
    unsigned callbackMessage = TrayIconLogic::WM_TRAYNOTIFY;
    int iconResource = TrayIconLogic::kIconResource;
    QString tip = QString::fromLatin1(TrayIconLogic::kTip);
};
