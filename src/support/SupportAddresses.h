#pragma once

#include <QString>
#include <QUrl>

// The maker's pages and the game's page, fixed when the program is built. An address left at its
// placeholder (a host under .example, which no server answers) gives the matching section of the
// manual that comes with the program instead, so every menu item leads somewhere.
QUrl WebsiteUrl();
QUrl SupportUrl();
QUrl FeatureRequestUrl();
QUrl GameUrl();

// True for an address nobody can have meant to open: empty, or a host under the reserved .example.
bool IsPlaceholderUrl(const QUrl& url);
// The configured address, or the manual at section when it is a placeholder (nothing when there is
// no manual either).
QUrl AddressOrManual(const QUrl& configured, const QString& section);
// The manual that comes with the program, opened at a section ("contact"); empty without a manual.
QUrl ManualSectionUrl(const QString& section);

// An address as the about box writes it: host and path, without the scheme; "see the manual" for
// a section of the manual.
QString DisplayAddress(const QUrl& url);

// "1.0"
QString ProgramVersion();
