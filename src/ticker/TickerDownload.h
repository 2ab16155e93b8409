#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Bounds of one download of the news file; tests shorten them.
struct DownloadLimits {
    long connectTimeoutMs = 4000;
    long totalTimeoutMs = 10000;
    std::size_t maxBytes = 64 * 1024;
};

// Fetches an http or https address into memory (certificates verified, redirects only to http or
// https, within the limits); nothing when anything goes wrong. Never writes a file.
std::optional<std::string> DownloadTickerFile(const std::string& url, const DownloadLimits& limits = {});

// The address of the news file: the build's default unless SetTickerUrl (wenzo --ticker-url) named
// another. Set it before the ticker thread starts.
std::string DefaultTickerUrl();
std::string TickerUrl();
void SetTickerUrl(std::string url);
