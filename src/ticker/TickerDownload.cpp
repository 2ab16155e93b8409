/*
 * Fetches the ticker file over HTTP within the given limits and decides which address to use: an
 * override set through SetTickerUrl wins, otherwise the built-in default, unless that is a
 * placeholder, in which case the address is empty.
 */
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
    // An empty address, which TickerUrl gives for a placeholder, fails without any request.
    if (url.empty()) return std::nullopt;
    return HttpGet(url, HttpLimits{limits.connectTimeoutMs, limits.totalTimeoutMs, limits.maxBytes});
}

std::string DefaultTickerUrl() {
    return WENZO_TICKER_URL;
}

std::string TickerUrl() {
    if (!UrlOverride().empty()) return UrlOverride();
    const std::string url = DefaultTickerUrl();
    return IsPlaceholderAddress(url) ? std::string() : url;
}

bool IsPlaceholderAddress(std::string_view url) {
    std::size_t start = url.find("://");
    // Without a scheme there is no host to check, so the address counts as a placeholder.
    if (start == std::string_view::npos) return true;
    std::string_view host = url.substr(start + 3);
    host = host.substr(0, host.find_first_of("/?#"));
    if (const std::size_t at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
    // A bracketed literal is never a placeholder; the port cut below would otherwise stop at its
    // first colon.
    if (!host.empty() && host.front() == '[') return false;  // an IPv6 literal
    // The port is cut off: "h.example:8080" becomes "h.example".
    host = host.substr(0, host.find(':'));
    while (!host.empty() && host.back() == '.') host.remove_suffix(1);
    std::string lower;
    for (char c : host) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    constexpr std::string_view kReserved = ".example";
    return lower.empty() || lower == "example" ||
           (lower.size() > kReserved.size() &&
            lower.compare(lower.size() - kReserved.size(), kReserved.size(), kReserved) == 0);
}

void SetTickerUrl(std::string url) {
    UrlOverride() = std::move(url);
}
