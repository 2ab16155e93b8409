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

// The addresses the build was given, or the manual's sections standing in for placeholders
// (shell/SupportAddresses.h), with the manual found beside this program.
std::string WebsiteUrl();
std::string SupportUrl();
std::string FeatureRequestUrl();
std::string GameUrl();

// Opens an address with the desktop's handler (ShellExecuteW, "open", SW_SHOW); false when nothing
// could be started.
bool OpenUrl(const std::string& url);
// Replaces the opener (tests see what would open); an empty one restores ShellExecuteW.
using UrlOpener = std::function<bool(const std::string&)>;
UrlOpener SetUrlOpener(UrlOpener opener);
