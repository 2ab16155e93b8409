/*
 * Chooses the address each support page opens: the build-time address when its host is real, else
 * a file address into a section of the local manual. Small string_view helpers split an address
 * into authority, host and path. DisplayAddress turns the chosen address into short text.
 */
#include "shell/SupportAddresses.h"

#include <algorithm>
#include <cctype>

namespace SupportAddresses {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// What follows "scheme://" up to the path, query or fragment; empty without "://".
std::string_view Authority(std::string_view url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return {};
    url.remove_prefix(scheme + 3);
    return url.substr(0, url.find_first_of("/?#"));
}

std::string_view Host(std::string_view url) {
    std::string_view authority = Authority(url);
    const size_t at = authority.rfind('@');
    // rfind takes the last '@', so user information never reaches the host.
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    // A bracketed literal keeps its brackets. Without a closing ']', npos + 1 wraps to 0 and the
    // host is empty.
    if (authority.starts_with('[')) return authority.substr(0, authority.find(']') + 1);
    return authority.substr(0, authority.find(':'));
}

// The path after the authority, without query or fragment; without a scheme, the whole address is path.
std::string_view Path(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    const size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return url;
    url.remove_prefix(scheme + 3);
    const size_t slash = url.find('/');
    return slash == std::string_view::npos ? std::string_view() : url.substr(slash);
}

// Characters a local path may hold that would end or change the meaning of a file address.
std::string EscapePath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        const char ch = c == '\\' ? '/' : c;
        if (ch == '%' || ch == '#' || ch == '?' || ch == ' ') {
            out += '%';
            // Two hex digits of the byte: a space (32) gives 2 and 0, so "%20". Backslashes have
            // already become '/'.
            out += kHex[static_cast<unsigned char>(ch) >> 4];
            out += kHex[static_cast<unsigned char>(ch) & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace

std::string_view Configured(Page page) {
    switch (page) {
        case Page::kWebsite:
            return WENZO_WEBSITE_URL;
        case Page::kSupport:
            return WENZO_SUPPORT_URL;
        case Page::kFeatureRequest:
            return WENZO_FEATURE_URL;
        case Page::kGame:
            return WENZO_GAME_URL;
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

std::string_view ManualSection(Page page) {
    switch (page) {
        case Page::kWebsite:
        case Page::kSupport:
            return "contact";
        case Page::kFeatureRequest:
            return "requesting-a-feature";
        case Page::kGame:
            return "about-kelu-games";
    }
    return {};
}

std::string Resolve(Page page, std::string_view manualPath) {
    return AddressOrManual(Configured(page), ManualSection(page), manualPath);
}

std::string AddressOrManual(std::string_view configured, std::string_view section, std::string_view manualPath) {
    return IsPlaceholderUrl(configured) ? ManualSectionUrl(manualPath, section) : std::string(configured);
}

bool IsPlaceholderUrl(std::string_view url) {
    std::string host = Lower(Host(url));
    while (!host.empty() && host.back() == '.') host.pop_back();
    // An address without "://" has an empty host and so counts as a placeholder.
    return host.empty() || host == "example" || host.ends_with(".example");
}

std::vector<std::string> ManualCandidates(std::string_view programFolder) {
    const std::string folder(programFolder);
    // Search order: beside the program, its docs folder, a shared doc folder one level up, then
    // the build-time source path.
    return {folder + "/manual.html", folder + "/docs/manual.html", folder + "/../share/doc/wenzo/manual.html",
            WENZO_MANUAL_SOURCE};
}

std::string ManualSectionUrl(std::string_view manualPath, std::string_view section) {
    // With no manual path the result is empty, so a placeholder page then resolves to empty.
    if (manualPath.empty()) return {};
    const std::string path = EscapePath(manualPath);
    // A path starting with '/' needs two slashes after "file:", and a drive path such as C:/x
    // needs three.
    return (path.starts_with('/') ? "file://" : "file:///") + path + "#" + std::string(section);
}

std::string DisplayAddress(std::string_view url) {
    // Any file address, in any letter case, is shown as fixed words rather than a local path.
    if (Lower(url.substr(0, 5)) == "file:") return "see the manual";
    std::string text = std::string(Host(url)) + std::string(Path(url));
    // Query and fragment are already excluded; only one trailing slash is removed.
    if (text.ends_with('/')) text.pop_back();
    return text;
}

std::string_view ProgramVersion() {
    return WENZO_VERSION;
}

}  // namespace SupportAddresses
