#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

// The support services behind the Options and Help menus and the about box's links, as the
// maker's support library offered them. None reports failure: a browser that does not start
// simply shows nothing.

void RequestAFeature();
void HelpFile();
void Forum();
// Opens the "Send Bug Report" window (class "libBRDlg"), or brings the open one to the front.
void BugReport(std::string_view origin, HWND owner);
// Rooms > Kelu.
void OpenGamePage();

// The addresses the build was given; one left at its placeholder (a host under .example) gives the
// matching section of the manual instead, so every item leads somewhere.
std::string WebsiteUrl();
std::string SupportUrl();
std::string FeatureRequestUrl();
std::string GameUrl();
bool IsPlaceholderUrl(std::string_view url);
// "file:///C:/…/manual.html#section", or empty without a manual.
std::string ManualSectionUrl(std::string_view section);
// Host and path without the scheme; "see the manual" for the manual.
std::string DisplayAddress(std::string_view url);

// Opens an address with the desktop's handler (ShellExecuteW, "open", SW_SHOW); false when nothing
// could be started.
bool OpenUrl(const std::string& url);
// Replaces the opener (tests see what would open); an empty one restores ShellExecuteW.
using UrlOpener = std::function<bool(const std::string&)>;
UrlOpener SetUrlOpener(UrlOpener opener);
