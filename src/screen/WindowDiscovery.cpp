/*
 * Sorts top-level windows for finding the game window. The candidate filter drops invisible,
 * minimised, shell, untitled, excluded-class and store windows, and keeps those larger than 450 ×
 * 400. Browsers are recognised by Windows class name, by a frame window with an Edge child, or by
 * an X11 WM_CLASS name. Window texts are cut to fixed buffer sizes before matching, so every test
 * sees the same prefix a fixed buffer would. Small helpers find a child by its title words, climb
 * to a top-level ancestor and map window points to the screen.
 */
#include "screen/WindowDiscovery.h"

#include <algorithm>
#include <cctype>

WindowHandle MainWindowHandle = 0;

namespace {

// The texts the window manager would hand over in fixed buffers (terminator included).
constexpr std::size_t kTitleBuffer = 250;
constexpr std::size_t kClassBuffer = 100;
constexpr std::size_t kChildTitleBuffer = 16768;

// Keeps buffer − 1 characters, the room left beside a terminator: a 300-character title becomes
// 249.
std::string Truncated(std::string text, std::size_t buffer) {
    if (text.size() >= buffer) {
        text.resize(buffer - 1);
    }
    return text;
}

// Case-sensitive substring test; an empty word is found in any text.
bool Contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
    // Each character pair is compared after lowering, so ASCII case never decides a match.
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [](char a, char b) { return Lower(a) == Lower(b); }) != text.end();
}

struct ClassExclusion {
    // Matched as a substring, so "Button" also excludes any class name that merely contains it.
    std::string_view className;
    std::string_view title;  // also required in the title when not empty
};

// In test order. Entry 23 is the contact list of a desktop messenger: Pidgin's buddy list shares its
// WM_CLASS with Pidgin's conversation windows, so its title tells it apart.
constexpr ClassExclusion kClassExclusions[] = {
    {"ThumbnailClass", {}},
    {"Button", {}},
    {"Shell_TrayWnd", {}},
    {"Progman", {}},
    {"SysListView32", {}},
    {"SHELLDLL_DefView", {}},
    {"SysHeader", {}},
    {"CabinetWClass", {}},
    {"Desktop User Picture", {}},
    {"DV2ControlHost", {}},
    {"SideBar", {}},
    {"tooltips_class", {}},
    {"WorkerW", {}},
    {"Internet Explorer_Hidden", {}},
    {"ComboLBox", {}},
    {"ThumbnailStackClass", {}},
    {"#32770", {}},
    {kBugReportWindowClass, {}},
    {"TCallMonitorForm", {}},
    {"HwndWrapper", {}},
    {"WindowsForms", {}},
    {"ACMON", {}},
    {"Pidgin", "Buddy List"},
    {"ROCKETDOCK", {}},
    {"wndclass NumLock OSD", {}},
    {"BasicWindow", {}},
    {"TStarForm", {}},
    {"RfFloatingBar", {}},
    {"TForm1", {}},
    {"Afx:0000000000400000:0", {}},
    {"CompatWindowDesktop", {}},
    {"StartMenuSearchPane", {}},
    {"MagnifierWindow", {}},
    {"SymHTMLDialog", {}},
    {"Windows.UI.Core.CoreWindow", {}},
    {"PokkiSimpleAppClass", {}},
    {"OSKMainClass", {}},
    {"CisMainWizard", {}},
    {"OtakuSoftware", {}},
    {"Qt5QWindow", {}},
};

// Matched as substrings of the truncated class name, with case.
constexpr std::string_view kWindowsBrowserClasses[] = {"IEFrame", "Chrome_WidgetWin_1", "MozillaWindowClass"};

// WM_CLASS class names of the X11 browsers, compared without case as the whole name or its first
// part before a '-' or '_' ("Google-chrome-beta", "firefox-esr", "Vivaldi-stable", "Chromium-browser").
constexpr std::string_view kX11BrowserClasses[] = {
    "chromium", "chrome",        "google-chrome", "microsoft-edge", "firefox", "firefoxdeveloperedition",
    "brave",    "brave-browser", "vivaldi",       "opera",
};

bool IsX11BrowserClass(std::string_view className) {
    for (const std::string_view name : kX11BrowserClasses) {
        // Comparing an equal-length prefix this way is a case-blind equality test of the name's
        // first part.
        if (className.size() < name.size() || !ContainsIgnoringCase(className.substr(0, name.size()), name)) {
            continue;
        }
        // The name must end there or go on with '-' or '_': "firefoxdeveloperedition" fails
        // against "firefox" at 'd', then matches its own entry.
        if (className.size() == name.size() || className[name.size()] == '-' || className[name.size()] == '_') {
            return true;
        }
    }
    return false;
}

}  // namespace

// True at the first entry whose class is in the name and whose title, when given, is in the title
// too.
bool IsExcludedWindowClass(std::string_view className, std::string_view title) {
    for (const ClassExclusion& e : kClassExclusions) {
        if (Contains(className, e.className) && (e.title.empty() || Contains(title, e.title))) {
            return true;
        }
    }
    return false;
}

// Always returns true, so enumeration goes through every window; a rejected one is simply not
// added.
bool CandidateFilter(WindowHandle window, std::vector<WindowHandle>& list) {
    Platform& platform = CurrentPlatform();
    if (!platform.IsWindowVisible(window) || platform.IsMinimized(window) || platform.IsShellWindow(window)) {
        return true;
    }
    const std::string title = Truncated(platform.WindowTitle(window), kTitleBuffer);
    if (title.empty()) {
        return true;
    }
    const std::string className = Truncated(platform.WindowClass(window), kClassBuffer);
    if (IsExcludedWindowClass(className, title) || Contains(title, "Microsoft Store")) {
        return true;
    }
    Rect rect;
    if (!platform.WindowRect(window, rect)) {
        return true;
    }
    // Both sides must be strictly larger, so a window exactly 450 wide is left out.
    if (rect.Width() > 450 && rect.Height() > 400) {
        list.push_back(window);
    }
    return true;
}

int EnumCandidateWindows(std::vector<WindowHandle>& list) {
    // Stops early only on a false from the filter.
    for (const WindowHandle w : CurrentPlatform().TopLevelWindows()) {
        if (!CandidateFilter(w, list)) {
            break;
        }
    }
    // Counts the whole list, including any entries it held before the call.
    return static_cast<int>(list.size());
}

// Returns the first child, in ChildWindows order, whose title has every include word and no
// exclude word; with no include words, any titled child without an exclude word qualifies.
WindowHandle FindChildWindowByTitle(WindowHandle parent, const std::vector<std::string>& include,
                                    const std::vector<std::string>& exclude, bool caseSensitive) {
    if (parent == 0) {
        return 0;
    }
    Platform& platform = CurrentPlatform();
    const auto has = [caseSensitive](std::string_view title, std::string_view word) {
        return caseSensitive ? Contains(title, word) : ContainsIgnoringCase(title, word);
    };
    for (const WindowHandle child : platform.ChildWindows(parent)) {
        const std::string title = Truncated(platform.WindowTitle(child), kChildTitleBuffer);
        // Untitled children are skipped, even when include is empty.
        if (title.empty()) {
            continue;
        }
        const bool all =
            std::all_of(include.begin(), include.end(), [&](const std::string& w) { return has(title, w); });
        const bool none =
            std::none_of(exclude.begin(), exclude.end(), [&](const std::string& w) { return has(title, w); });
        if (all && none) {
            return child;
        }
    }
    return 0;
}

WindowHandle TopLevelAncestor(WindowHandle window) {
    if (window == 0) {
        return 0;
    }
    Platform& platform = CurrentPlatform();
    const WindowHandle desktop = platform.DesktopWindow();
    WindowHandle current = window;
    // Bounded, so that a broken parent chain cannot hold the user-interface thread.
    for (int depth = 0; depth < 256 && current != desktop; ++depth) {
        const WindowHandle parent = platform.Parent(current);
        if (parent == 0 || parent == desktop) {
            break;
        }
        current = parent;
    }
    return current;
}

std::optional<Point> WindowToScreen(WindowHandle window, Point point) {
    Rect rect;
    if (!CurrentPlatform().WindowRect(window, rect)) {
        return std::nullopt;
    }
    // The point is taken as relative to the top-left of the rectangle WindowRect reports.
    return Point{rect.left + point.x, rect.top + point.y};
}

bool IsBrowserWindow(WindowHandle window) {
    const std::string className = Truncated(CurrentPlatform().WindowClass(window), kClassBuffer);
    for (const std::string_view name : kWindowsBrowserClasses) {
        if (Contains(className, name)) {
            return true;
        }
    }
    // A frame window counts only when a child's title holds "Microsoft Edge", whatever its case.
    if (Contains(className, "ApplicationFrameWindow") &&
        FindChildWindowByTitle(window, {"Microsoft Edge"}, {}, false) != 0) {
        return true;
    }
    // Last comes the X11 test, which checks the same truncated class name.
    return IsX11BrowserClass(className);
}

bool IsPrimaryButtonDown() {
    return CurrentPlatform().PrimaryButtonDown();
}
