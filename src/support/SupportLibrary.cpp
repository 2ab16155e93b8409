/*
 * Carries out the Help and Options menu items: pages and the manual open through OpenUrl, the
 * manual is found by trying SupportAddresses' candidate paths in order, and at most one bug-report
 * window exists at a time.
 */
#include "support/SupportLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <string>

#include "shell/SupportAddresses.h"
#include "support/BugReportWindow.h"
#include "support/SupportAddresses.h"
#include "support/UrlOpener.h"

void RequestAFeature() {
    OpenUrl(FeatureRequestUrl());
}

void Forum() {
    OpenUrl(WebsiteUrl());
}

void HelpFile() {
    const QString path = ManualPath();
    if (!path.isEmpty()) OpenUrl(QUrl::fromLocalFile(path));
}

QString ManualPath() {
    const std::string exeDir = QCoreApplication::applicationDirPath().toStdString();
    for (const std::string& candidate : SupportAddresses::ManualCandidates(exeDir)) {
        const QFileInfo info(QString::fromStdString(candidate));
        // The first candidate that is a readable file wins; a folder or an unreadable file at a
        // candidate is passed over.
        if (info.isFile() && info.isReadable()) return info.absoluteFilePath();
    }
    return {};
}

BugReportWindow* BugReport(std::string_view origin, QWidget* owner) {
    // A QPointer turns null when the self-deleting window is destroyed, so closing the window lets
    // the next call create a fresh one.
    static QPointer<BugReportWindow> open;
    if (open) {
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* window = new BugReportWindow(QString::fromUtf8(origin.data(), static_cast<qsizetype>(origin.size())), owner);
    open = window;
    window->show();
    return window;
}
