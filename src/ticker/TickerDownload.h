#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Bounds of one download of the news file; tests shorten them.
struct DownloadLimits {
    long connectTimeoutMs = 4000;
    long totalTimeoutMs = 10000;
    std::size_t maxBytes = 64 * 1024;
};

// Fetches an http or https address into memory (certificates verified, redirects only to http or
// https, within the limits); nothing when anything goes wrong. Never writes a file.
std::optional<std::string> DownloadTickerFile(const std::string& url, const DownloadLimits& limits = {});

// The address of the news file: the one SetTickerUrl (wenzo --ticker-url) named, else the build's
// default unless that is still its placeholder; empty when no news address is configured, and then
// no download is attempted at all. Set it before the ticker thread starts.
std::string DefaultTickerUrl();
std::string TickerUrl();
void SetTickerUrl(std::string url);

// True for an address nobody can have meant to fetch: empty, or a host under the reserved .example.
bool IsPlaceholderAddress(std::string_view url);
