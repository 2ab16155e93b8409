#include "winapp/SupportLibrary.h"

#include <shellapi.h>

#include <algorithm>

#include "settings/ProgramPaths.h"
#include "shell/SupportAddresses.h"
#include "winapp/BugReportWindow.h"

namespace {

UrlOpener& Opener() {
    static UrlOpener opener;
    return opener;
}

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

std::string ManualPath() {
    for (const std::string& candidate : SupportAddresses::ManualCandidates(GetProgramFolder())) {
        if (IsFile(candidate)) return candidate;
    }
    return {};
}

}  // namespace

std::string WebsiteUrl() {
    return SupportAddresses::Resolve(SupportAddresses::Page::kWebsite, ManualPath());
}
std::string SupportUrl() {
    return SupportAddresses::Resolve(SupportAddresses::Page::kSupport, ManualPath());
}
std::string FeatureRequestUrl() {
    return SupportAddresses::Resolve(SupportAddresses::Page::kFeatureRequest, ManualPath());
}
std::string GameUrl() {
    return SupportAddresses::Resolve(SupportAddresses::Page::kGame, ManualPath());
}

bool OpenUrl(const std::string& url) {
    if (url.empty()) return false;
    if (Opener()) return Opener()(url);
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", Wide(url).c_str(), nullptr, nullptr, SW_SHOW);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

UrlOpener SetUrlOpener(UrlOpener opener) {
    UrlOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

void RequestAFeature() {
    OpenUrl(FeatureRequestUrl());
}

void HelpFile() {
    const std::string manual = SupportAddresses::ManualSectionUrl(ManualPath(), "");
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
