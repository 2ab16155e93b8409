/*
 * Implements HttpGet on libcurl: each call makes its own easy handle, sets protocol, redirect,
 * timeout, certificate and size options, and streams the body through Collect into a Sink capped
 * at maxBytes.
 */
#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "platform/HttpGet.h"

namespace {

struct Sink {
    std::string data;
    std::size_t maxBytes = 0;
};

// Bytes offered are size × count; since data never exceeds maxBytes the subtraction cannot wrap.
// With maxBytes 100 and 90 held, an offer of 16 returns 0 and the perform call fails.
std::size_t Collect(char* ptr, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    std::size_t bytes = size * count;
    // Returning less than offered aborts the transfer: the answer is larger than allowed.
    if (bytes > sink->maxBytes - sink->data.size()) return 0;
    sink->data.append(ptr, bytes);
    return bytes;
}

}  // namespace

std::optional<std::string> HttpGet(const std::string& url, const HttpLimits& limits) {
    if (url.empty()) return std::nullopt;
    static std::once_flag initOnce;
    static CURLcode initResult = CURLE_OK;
    // Global initialisation runs once per process even with concurrent callers; a failure is
    // remembered, so every later call returns nothing.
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
    // Keeps libcurl from using signals for its timeouts, which a multi-threaded program needs.
    ok = ok && curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L) == CURLE_OK;
    // Lets libcurl refuse early when the server announces a larger body; a value of 0 disables
    // that check, while Collect still rejects any non-empty body.
    ok = ok && curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes)) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_USERAGENT, "Wenzo/1.0") == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Collect) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink) == CURLE_OK;
    if (!ok || curl_easy_perform(h) != CURLE_OK) return std::nullopt;

    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // FAILONERROR only fails codes of 400 and up, so a final 1xx or 3xx answer such as 304 is
    // rejected here.
    if (status < 200 || status > 299) return std::nullopt;
    return std::move(sink.data);
}
