#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

// The one notification-area icon record of the process, filled at start-up; the icon itself is
// added only while the main window hides in the tray.
struct TrayIconData {
    static constexpr unsigned kNifMessage = 0x1;
    static constexpr unsigned kNifIcon = 0x2;
    static constexpr unsigned kNifTip = 0x4;

    QPointer<QWidget> owner;  // the main window
    unsigned iconId = 1;
    unsigned validParts = kNifMessage | kNifIcon | kNifTip;
    unsigned callbackMessage = 1049;  // WM_TRAYNOTIFY, WM_USER + 25
    int iconResource = 128;
    QString tip = QStringLiteral("Vexlo Wenzo");
};
