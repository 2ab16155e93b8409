#include "ticker/TickerDownload.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#ifndef WENZO_TICKER_URL
#define WENZO_TICKER_URL "https://www.wenzo.example/tickertext/ticker.txt"
#endif

namespace {

struct Sink {
    std::string data;
    std::size_t maxBytes = 0;
};

std::size_t Collect(char* ptr, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    std::size_t bytes = size * count;
    // Returning less than offered aborts the transfer: a file this large is not a news file.
    if (bytes > sink->maxBytes - sink->data.size()) return 0;
    sink->data.append(ptr, bytes);
    return bytes;
}

std::string& UrlOverride() {
    static std::string url;
    return url;
}

}  // namespace

std::optional<std::string> DownloadTickerFile(const std::string& url, const DownloadLimits& limits) {
    if (url.empty()) return std::nullopt;
    static std::once_flag initOnce;
    static CURLcode initResult = CURLE_OK;
    std::call_once(initOnce, [] { initResult = curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (initResult != CURLE_OK) return std::nullopt;

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) return std::nullopt;
    CURL* h = curl.get();
    Sink sink;
    sink.maxBytes = limits.maxBytes;

    bool ok = curl_easy_setopt(h, CURLOPT_URL, url.c_str()) == CURLE_OK;
#if LIBCURL_VERSION_NUM >= 0x075500
    ok = ok && curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
#else
    ok = ok && curl_easy_setopt(h, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS) == CURLE_OK;
#endif
    ok = ok && curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes)) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_USERAGENT, "Wenzo/1.0") == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Collect) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink) == CURLE_OK;
    if (!ok || curl_easy_perform(h) != CURLE_OK) return std::nullopt;

    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) return std::nullopt;
    return std::move(sink.data);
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
    if (start == std::string_view::npos) return true;
    std::string_view host = url.substr(start + 3);
    host = host.substr(0, host.find_first_of("/?#"));
    if (const std::size_t at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
    if (!host.empty() && host.front() == '[') return false;  // an IPv6 literal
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
