/*
 * Resolves the support addresses the build was given and opens them. Each menu entry point asks
 * for one of the *Url functions, which pass the configured address through AddressOrManual:
 * IsPlaceholderUrl extracts and normalises its host with Host, and a placeholder is swapped for a
 * section of the first manual.html that ManualPath finds. OpenUrl then hands the address to the
 * opener installed by SetUrlOpener, or, when none is installed, to ShellExecuteW after converting
 * it from UTF-8 to UTF-16.
 */
#include "winapp/SupportLibrary.h"

#include <shellapi.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "settings/ProgramPaths.h"
#include "winapp/BugReportWindow.h"

namespace {

// A function-local static, so the opener exists on first use from any caller; an empty
// std::function means ShellExecuteW is used.
UrlOpener& Opener() {
    static UrlOpener opener;
    return opener;
}

// Two passes: the first call only measures the UTF-16 length, the second fills the buffer. A
// result of 0, for empty or unconvertible input, gives an empty string.
std::wstring Wide(const std::string& text) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(std::max(n, 0)), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

bool IsFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Candidates are tried in order (program folder, its docs subfolder, then the build's source path)
// and the first regular file wins; a directory named manual.html is skipped by IsFile.
std::string ManualPath() {
    const std::string folder = GetProgramFolder();
    const std::string candidates[] = {folder + "\\manual.html", folder + "\\docs\\manual.html",
                                      WENZO_MANUAL_SOURCE};
    for (const std::string& candidate : candidates) {
        if (IsFile(candidate)) return candidate;
    }
    return {};
}

std::string AddressOrManual(const std::string& configured, std::string_view section) {
    return IsPlaceholderUrl(configured) ? ManualSectionUrl(section) : configured;
}

std::string_view Host(std::string_view url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return {};
    url.remove_prefix(scheme + 3);
    url = url.substr(0, url.find_first_of("/?#"));
    const size_t at = url.rfind('@');
    if (at != std::string_view::npos) url.remove_prefix(at + 1);
    return url.substr(0, url.find(':'));
}

}  // namespace

std::string WebsiteUrl() {
    return AddressOrManual(WENZO_WEBSITE_URL, "contact");
}
std::string SupportUrl() {
    return AddressOrManual(WENZO_SUPPORT_URL, "contact");
}
std::string FeatureRequestUrl() {
    return AddressOrManual(WENZO_FEATURE_URL, "requesting-a-feature");
}
std::string GameUrl() {
    return AddressOrManual(WENZO_GAME_URL, "about-kelu-games");
}

bool IsPlaceholderUrl(std::string_view url) {
    std::string host(Host(url));
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    while (!host.empty() && host.back() == '.') host.pop_back();
    return host.empty() || host == "example" || (host.size() > 8 && host.ends_with(".example"));
}

std::string ManualSectionUrl(std::string_view section) {
    std::string path = ManualPath();
    if (path.empty()) return {};
    std::replace(path.begin(), path.end(), '\\', '/');
    return "file:///" + path + "#" + std::string(section);
}

std::string DisplayAddress(std::string_view url) {
    if (url.starts_with("file:")) return "see the manual";
    const size_t scheme = url.find("://");
    std::string text(scheme == std::string_view::npos ? url : url.substr(scheme + 3));
    text = text.substr(0, text.find_first_of("?#"));
    if (!text.empty() && text.back() == '/') text.pop_back();
    return text;
}

bool OpenUrl(const std::string& url) {
    if (url.empty()) return false;
    if (Opener()) return Opener()(url);
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", Wide(url).c_str(), nullptr, nullptr, SW_SHOW);
    // ShellExecuteW reports success with a value greater than 32; smaller values are error codes.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

// The previous opener is returned so a test can put it back.
UrlOpener SetUrlOpener(UrlOpener opener) {
    UrlOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

void RequestAFeature() {
    OpenUrl(FeatureRequestUrl());
}

void HelpFile() {
    const std::string manual = ManualSectionUrl("");
    // With an empty section the address ends in a bare "#", and dropping that last character opens
    // the manual at its top.
    if (!manual.empty()) OpenUrl(manual.substr(0, manual.size() - 1));
}

void Forum() {
    OpenUrl(WebsiteUrl());
}

void OpenGamePage() {
    OpenUrl(GameUrl());
}

void BugReport(std::string_view origin, HWND owner) {
    BugReportWindow::Open(origin, owner);
}
