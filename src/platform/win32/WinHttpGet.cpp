/*
 * Performs an HTTP GET through WinHTTP. Only http and https URLs are accepted. Session, connection
 * and request handles are each wrapped in a Handle, so every early return closes them. One
 * deadline, taken from totalTimeoutMs, bounds the whole fetch, and the receive time-out is reset
 * to the time left before every read. A body is returned only for a 2xx status and at most
 * maxBytes bytes; any failure gives nullopt.
 */
#include "platform/HttpGet.h"

// clang-format off
#include <windows.h>
#include <winhttp.h>
// clang-format on

#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/win32/Win32Text.h"

namespace {

using Clock = std::chrono::steady_clock;

// WinHttpCloseHandle is the deleter; unique_ptr never calls it with null.
struct HandleCloser {
    void operator()(void* h) const { WinHttpCloseHandle(h); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

bool IsWebScheme(INTERNET_SCHEME scheme) {
    return scheme == INTERNET_SCHEME_HTTP || scheme == INTERNET_SCHEME_HTTPS;
}

struct CrackedUrl {
    INTERNET_SCHEME scheme{};
    std::wstring host;
    std::wstring path;
    INTERNET_PORT port = 0;
};

bool Crack(const std::wstring& url, CrackedUrl& out) {
    URL_COMPONENTS uc{};
    uc.dwStructSize = sizeof uc;
    // With lengths of -1, the parts are returned as pointers into url rather than copies, so they
    // are copied into out before returning.
    uc.dwSchemeLength = static_cast<DWORD>(-1);
    uc.dwHostNameLength = static_cast<DWORD>(-1);
    uc.dwUrlPathLength = static_cast<DWORD>(-1);
    uc.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (url.empty() || !WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &uc)) return false;
    out.scheme = uc.nScheme;
    out.host.assign(uc.lpszHostName, uc.dwHostNameLength);
    out.path.assign(uc.lpszUrlPath, uc.dwUrlPathLength);
    // The query string stays with the path; for example, "/a" and "?b=1" give "/a?b=1".
    if (uc.lpszExtraInfo) out.path.append(uc.lpszExtraInfo, uc.dwExtraInfoLength);
    if (out.path.empty()) out.path = L"/";
    out.port = uc.nPort;
    return !out.host.empty();
}

// Milliseconds left before the deadline, at least 1 so that no call is given "no time-out" (0).
DWORD Remaining(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // For example, a deadline passed by 30 ms gives -30, which is raised to 1.
    return static_cast<DWORD>(std::max<long long>(left, 1));
}

bool SetReceiveTimeout(HINTERNET request, Clock::time_point deadline) {
    DWORD ms = Remaining(deadline);
    return WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_TIMEOUT, &ms, sizeof ms) &&
           WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &ms, sizeof ms);
}

bool QueryNumber(HINTERNET request, DWORD what, DWORD& value) {
    DWORD size = sizeof value;
    return WinHttpQueryHeaders(request, what | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX, &value, &size,
                               WINHTTP_NO_HEADER_INDEX);
}

}  // namespace

std::optional<std::string> HttpGet(const std::string& url, const HttpLimits& limits) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limits.totalTimeoutMs);
    CrackedUrl target;
    if (!Crack(Widen(url), target) || !IsWebScheme(target.scheme)) return std::nullopt;

    Handle session(WinHttpOpen(L"Wenzo/1.0", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                               WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) return std::nullopt;
    // The connect time-out never exceeds the total time-out.
    const int connectMs = static_cast<int>(std::min(limits.connectTimeoutMs, limits.totalTimeoutMs));
    const int totalMs = static_cast<int>(limits.totalTimeoutMs);
    // The four values are the resolve, connect, send and receive time-outs, in that order.
    if (!WinHttpSetTimeouts(session.get(), connectMs, connectMs, totalMs, totalMs)) return std::nullopt;
    // WinHTTP follows redirects only to http and https (any other is an error), and never from
    // https down to http.
    DWORD redirects = 5;
    // This caps automatic redirects at 5.
    WinHttpSetOption(session.get(), WINHTTP_OPTION_MAX_HTTP_AUTOMATIC_REDIRECTS, &redirects, sizeof redirects);

    Handle connection(WinHttpConnect(session.get(), target.host.c_str(), target.port, 0));
    if (!connection) return std::nullopt;
    const DWORD secure = target.scheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
    Handle request(WinHttpOpenRequest(connection.get(), L"GET", target.path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                      WINHTTP_DEFAULT_ACCEPT_TYPES, secure));
    if (!request) return std::nullopt;
    HINTERNET h = request.get();
    // Certificate checks stay as WinHTTP has them: on, no SECURITY_FLAG_IGNORE_* set.
    if (!SetReceiveTimeout(h, deadline) ||
        !WinHttpSendRequest(h, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !WinHttpReceiveResponse(h, nullptr)) {
        return std::nullopt;
    }
    DWORD status = 0;
    if (!QueryNumber(h, WINHTTP_QUERY_STATUS_CODE, status) || status < 200 || status > 299) return std::nullopt;
    DWORD announced = 0;
    // A missing or unreadable Content-Length skips this early check; the read loop still enforces
    // the limit.
    if (QueryNumber(h, WINHTTP_QUERY_CONTENT_LENGTH, announced) && announced > limits.maxBytes) return std::nullopt;

    std::string data;
    char buffer[16384];
    for (;;) {
        // The deadline is checked on every round, so a body that trickles in slowly cannot outlast
        // it.
        if (Clock::now() >= deadline || !SetReceiveTimeout(h, deadline)) return std::nullopt;
        DWORD got = 0;
        if (!WinHttpReadData(h, buffer, sizeof buffer, &got)) return std::nullopt;
        if (got == 0) break;
        // data.size() never exceeds maxBytes here, so the subtraction cannot underflow. For
        // example, with maxBytes 20000, data at 16384 and got 16384, 16384 > 3616 and the fetch
        // fails.
        if (got > limits.maxBytes - data.size()) return std::nullopt;
        data.append(buffer, got);
    }
    return data;
}
