#pragma once

#include <QUrl>
#include <functional>

// Every page and file the program opens goes through here, so tests can see what would open
// without starting a browser.
using UrlOpener = std::function<bool(const QUrl&)>;

// Opens the address in the desktop's default handler; false when nothing could be started.
bool OpenUrl(const QUrl& url);

// Replaces the opener (an empty one restores the desktop's); returns the one it replaced.
UrlOpener SetUrlOpener(UrlOpener opener);
