/*
 * Routes every open through a replaceable function held in one function-local static; while that
 * is empty, QDesktopServices opens the address.
 */
#include "support/UrlOpener.h"

#include <QDesktopServices>
#include <utility>

namespace {

UrlOpener& Current() {
    static UrlOpener opener;
    return opener;
}

}  // namespace

bool OpenUrl(const QUrl& url) {
    if (!url.isValid()) return false;
    if (Current()) return Current()(url);
    return QDesktopServices::openUrl(url);
}

UrlOpener SetUrlOpener(UrlOpener opener) {
    return std::exchange(Current(), std::move(opener));
}
