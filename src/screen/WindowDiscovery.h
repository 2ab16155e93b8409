#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

// Finding the window that shows the game: the candidate filter over the desktop's top-level
// windows, and the window queries the game-area search needs. User-interface thread only.

// The program's own main window, published when it starts, so that discovery never picks it.
extern WindowHandle MainWindowHandle;

// The program's bug-report window: never a game window, and no screen reading while it is shown.
inline constexpr const char* kBugReportWindowClass = "libBRDlg";
inline constexpr const char* kBugReportWindowTitle = "Send Bug Report";

// Whether a class name (with the window's title) is on the exclusion list of the candidate filter:
// shell parts, tooltips, dialogs, docks and overlays of common desktop utilities.
bool IsExcludedWindowClass(std::string_view className, std::string_view title);

// Appends the window to the list when it could show the game: visible, not minimised, not a shell
// window, titled, not excluded by class or by a "Microsoft Store" title, and larger than 450 x 400.
// Always returns true (the enumeration goes on).
bool CandidateFilter(WindowHandle window, std::vector<WindowHandle>& list);

// Appends every qualifying top-level window in z-order, topmost first; returns the list's length.
int EnumCandidateWindows(std::vector<WindowHandle>& list);

// First descendant, in enumeration order, whose title contains every include word and none of the
// exclude words (case-insensitive unless asked otherwise); 0 when there is none.
WindowHandle FindChildWindowByTitle(WindowHandle parent, const std::vector<std::string>& include,
                                    const std::vector<std::string>& exclude, bool caseSensitive);

// The last window below the desktop window on the way up from the window (the window itself for a
// top-level one); 0 for 0.
WindowHandle TopLevelAncestor(WindowHandle window);

// A point in the window's coordinates (pixels from the top-left corner of its outer rectangle) as a
// screen point; none when the window's rectangle cannot be read (the window is gone).
std::optional<Point> WindowToScreen(WindowHandle window, Point point);

// Whether the window is a web browser's, by its class: the Windows browser classes, Edge's frame
// with an "Microsoft Edge" descendant, or an X11 browser's WM_CLASS.
bool IsBrowserWindow(WindowHandle window);

// Whether the user holds the primary mouse button now (the physical right one when swapped).
bool IsPrimaryButtonDown();
