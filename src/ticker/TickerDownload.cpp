#include "ticker/TickerDownload.h"

#include "platform/HttpGet.h"

#ifndef WENZO_TICKER_URL
#define WENZO_TICKER_URL "https://www.wenzo.example/tickertext/ticker.txt"
#endif

namespace {

std::string& UrlOverride() {
    static std::string url;
    return url;
}

}  // namespace

std::optional<std::string> DownloadTickerFile(const std::string& url, const DownloadLimits& limits) {
    if (url.empty()) return std::nullopt;
    return HttpGet(url, HttpLimits{limits.connectTimeoutMs, limits.totalTimeoutMs, limits.maxBytes});
}

std::string DefaultTickerUrl() {
    return WENZO_TICKER_URL;
}

std::string TickerUrl() {
    return UrlOverride().empty() ? DefaultTickerUrl() : UrlOverride();
}

void SetTickerUrl(std::string url) {
    UrlOverride() = std::move(url);
}
