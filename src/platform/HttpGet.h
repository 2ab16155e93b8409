#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Bounds of one HTTP GET.
struct HttpLimits {
    long connectTimeoutMs = 0;
    long totalTimeoutMs = 0;
    std::size_t maxBytes = 0;
};

// Fetches an http or https address into memory: certificates verified, redirects followed only to
// http or https, within the limits, only a 2xx answer counts. Nothing when anything goes wrong.
// Never writes a file. The transport is the system's own (WinHTTP on Windows, libcurl elsewhere).
std::optional<std::string> HttpGet(const std::string& url, const HttpLimits& limits);
