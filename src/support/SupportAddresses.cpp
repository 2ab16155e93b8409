/*
 * Turns the addresses fixed at build time into the URLs the menus open, replacing any placeholder
 * with the matching section of the manual that ManualPath finds.
 */
#include "support/SupportAddresses.h"

#include "support/SupportLibrary.h"

QUrl WebsiteUrl() {
    return AddressOrManual(QUrl(QStringLiteral(WENZO_WEBSITE_URL)), QStringLiteral("contact"));
}
QUrl SupportUrl() {
    return AddressOrManual(QUrl(QStringLiteral(WENZO_SUPPORT_URL)), QStringLiteral("contact"));
}
QUrl FeatureRequestUrl() {
    return AddressOrManual(QUrl(QStringLiteral(WENZO_FEATURE_URL)), QStringLiteral("requesting-a-feature"));
}
QUrl GameUrl() {
    return AddressOrManual(QUrl(QStringLiteral(WENZO_GAME_URL)), QStringLiteral("about-kelu-games"));
}

bool IsPlaceholderUrl(const QUrl& url) {
    QString host = url.host().toLower();
    while (host.endsWith(QLatin1Char('.'))) host.chop(1);
    // An invalid URL also counts as a placeholder; trailing dots were dropped above so "example."
    // and "h.example." match too.
    return !url.isValid() || host.isEmpty() || host == QLatin1String("example") ||
           host.endsWith(QLatin1String(".example"));
}

QUrl AddressOrManual(const QUrl& configured, const QString& section) {
    return IsPlaceholderUrl(configured) ? ManualSectionUrl(section) : configured;
}

QUrl ManualSectionUrl(const QString& section) {
    const QString path = ManualPath();
    if (path.isEmpty()) return {};
    QUrl url = QUrl::fromLocalFile(path);
    url.setFragment(section);
    return url;
}

QString DisplayAddress(const QUrl& url) {
    // Any local file URL, which is what ManualSectionUrl produces, is written as the manual.
    if (url.isLocalFile()) return QStringLiteral("see the manual");
    QString text = url.host() + url.path();
    // Only one trailing slash is dropped: "host/" becomes "host".
    if (text.endsWith(QLatin1Char('/'))) text.chop(1);
    return text;
}

QString ProgramVersion() {
    return QStringLiteral(WENZO_VERSION);
}
