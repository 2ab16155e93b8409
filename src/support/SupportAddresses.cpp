#include "support/SupportAddresses.h"

QUrl WebsiteUrl() {
    return QUrl(QStringLiteral(WENZO_WEBSITE_URL));
}
QUrl SupportUrl() {
    return QUrl(QStringLiteral(WENZO_SUPPORT_URL));
}
QUrl FeatureRequestUrl() {
    return QUrl(QStringLiteral(WENZO_FEATURE_URL));
}
QUrl GameUrl() {
    return QUrl(QStringLiteral(WENZO_GAME_URL));
}

QString DisplayAddress(const QUrl& url) {
    QString text = url.host() + url.path();
    if (text.endsWith(QLatin1Char('/'))) text.chop(1);
    return text;
}

QString ProgramVersion() {
    return QStringLiteral(WENZO_VERSION);
}
