#pragma once

#include <QString>
#include <QUrl>

// The maker's pages and the game's page, fixed when the program is built.
QUrl WebsiteUrl();
QUrl SupportUrl();
QUrl FeatureRequestUrl();
QUrl GameUrl();

// An address as the about box writes it: host and path, without the scheme.
QString DisplayAddress(const QUrl& url);

// "1.0"
QString ProgramVersion();
