#pragma once

#include <string>
#include <string_view>
#include <vector>

// The maker's pages and the game's page, fixed when the program is built, and what stands in for one
// left at its placeholder (a host under .example, which no server answers): the matching section of
// the manual that comes with the program, so every menu item leads somewhere. Each shell only turns
// these strings into its own address type and checks which manual file exists.
namespace SupportAddresses {

enum class Page { kWebsite, kSupport, kFeatureRequest, kGame };

// The address the build was given for page.
std::string_view Configured(Page page);
// The manual's section that stands in for page ("contact").
std::string_view ManualSection(Page page);
// The configured address, or the manual at its section when that is a placeholder; empty when it is a
// placeholder and there is no manual (manualPath empty).
std::string Resolve(Page page, std::string_view manualPath);
std::string AddressOrManual(std::string_view configured, std::string_view section, std::string_view manualPath);

// True for an address nobody can have meant to open: empty, without a host, or a host that is
// "example" or under ".example" (any case, trailing dots ignored).
bool IsPlaceholderUrl(std::string_view url);

// Where the manual may be, first match wins: beside the program, in its docs folder, in the installed
// share folder, and in the source tree of a development build.
std::vector<std::string> ManualCandidates(std::string_view programFolder);
// "file:///…/manual.html#section" for a manual at manualPath (either slash); empty without a manual.
std::string ManualSectionUrl(std::string_view manualPath, std::string_view section);

// An address as the about box writes it: host and path, without the scheme or a trailing slash;
// "see the manual" for the manual.
std::string DisplayAddress(std::string_view url);

// "1.0"
std::string_view ProgramVersion();

}  // namespace SupportAddresses
