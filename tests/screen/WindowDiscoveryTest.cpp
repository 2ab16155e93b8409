/*
 * Tests the window discovery helpers on the simulated desktop. CandidateFilter gets one window at
 * a time and must append it only when it is titled, visible, not minimised, no shell window,
 * larger than 450 by 400 and not excluded by class or title; EnumCandidateWindows appends the
 * qualifying windows to an existing list, topmost first. The rest covers child lookup by title
 * words, the top-level ancestor walk, window-to-screen points, browser recognition by class or by
 * an Edge child's title, and the primary button under swapped buttons.
 */
#include <string>
#include <vector>

#include "GameScreenFixture.h"
#include "screen/WindowDiscovery.h"

namespace {

using CandidateFilterTest = GameScreenTest;

// True only when the filter appended exactly this window to an empty list, so a rejection and a
// stray extra entry both count as not qualifying.
bool Qualifies(WindowHandle w) {
    std::vector<WindowHandle> list;
    CandidateFilter(w, list);
    return list.size() == 1 && list[0] == w;
}

TEST_F(CandidateFilterTest, WindowMustBeLargerThan450By400) {
    // Both sides must exceed the limits: a width of exactly 450 or a height of exactly 400 is
    // rejected.
    const struct {
        const char* name;
        int width;
        int height;
        bool qualifies;
    } cases[] = {
        {"just large enough", 451, 401, true},
        {"width at the limit", 450, 401, false},
        {"height at the limit", 451, 400, false},
        {"full screen", 1920, 1080, true},
    };
    for (const auto& c : cases) {
        // Each case adds a fresh window, and the filter is handed only that one handle, so windows
        // from earlier cases do not affect it.
        const WindowHandle w = AddWindow("Game", "Chrome_WidgetWin_1", {10, 10, 10 + c.width, 10 + c.height});
        EXPECT_EQ(Qualifies(w), c.qualifies) << c.name;
    }
}

TEST_F(CandidateFilterTest, SkipsUntitledHiddenMinimisedAndShellWindows) {
    const Rect big{0, 0, 1200, 900};
    EXPECT_FALSE(Qualifies(AddWindow("", "Chrome_WidgetWin_1", big)));

    const WindowHandle hidden = AddWindow("Game", "Chrome_WidgetWin_1", big);
    desktop.SetVisible(hidden, false);
    EXPECT_FALSE(Qualifies(hidden));

    const WindowHandle minimised = AddWindow("Game", "Chrome_WidgetWin_1", big);
    desktop.SetMinimized(minimised, true);
    EXPECT_FALSE(Qualifies(minimised));

    // A shell kind alone rejects a window that is titled and large enough.
    for (const ShellKind kind : {ShellKind::Dock, ShellKind::Panel, ShellKind::Desktop, ShellKind::Dialog}) {
        const WindowHandle shell = AddWindow("Panel", "Xfce4-panel", big);
        desktop.SetShellKind(shell, kind);
        EXPECT_FALSE(Qualifies(shell)) << static_cast<int>(kind);
    }
}

TEST_F(CandidateFilterTest, ExclusionsByClassAndTitle) {
    // Either field can reject: a store title, dialog and tray classes, several tool and dock
    // classes and the Pidgin buddy list; a Pidgin conversation passes, so that exclusion depends
    // on the title as well as the class.
    const struct {
        const char* title;
        const char* className;
        bool qualifies;
    } cases[] = {
        {"Vexlo - Chromium", "Chromium", true},
        {"Microsoft Store - Vexlo", "Chrome_WidgetWin_1", false},
        {"Save As", "#32770", false},
        {"Taskbar", "Shell_TrayWnd", false},
        {"Send Bug Report", "libBRDlg", false},
        {"Some tool", "HwndWrapper[App;;1]", false},
        {"Dock", "ROCKETDOCK_1", false},
        {"Qt tool", "Qt5QWindowIcon", false},
        {"Buddy List", "Pidgin", false},
        {"Alice - Conversation", "Pidgin", true},
        // Class names are compared with case.
        {"Buttons demo", "button", true},
    };
    for (const auto& c : cases) {
        const WindowHandle w = AddWindow(c.title, c.className, {0, 0, 1200, 900});
        EXPECT_EQ(Qualifies(w), c.qualifies) << c.className << " / " << c.title;
    }
}

TEST_F(CandidateFilterTest, EnumerationKeepsTheZOrder) {
    const WindowHandle bottom = AddWindow("Bottom", "Firefox", {0, 0, 800, 600});
    AddWindow("Tiny", "Firefox", {0, 0, 300, 200});
    const WindowHandle top = AddWindow("Top", "Chromium", {0, 0, 800, 600});
    // The list starts with 0x77 to show enumeration appends rather than clears; the result 3 is
    // the new list size, and the 300 by 200 window is filtered out.
    std::vector<WindowHandle> list{0x77};
    EXPECT_EQ(EnumCandidateWindows(list), 3);
    // The window created last is on top, so top precedes bottom.
    EXPECT_EQ(list, (std::vector<WindowHandle>{0x77, top, bottom}));
}

using WindowQueries = GameScreenTest;

TEST_F(WindowQueries, ChildWindowByTitle) {
    const WindowHandle frame = AddWindow("Frame", "ApplicationFrameWindow", {0, 0, 800, 600});
    SimWindowSpec child;
    child.parent = frame;
    child.title = "";
    const WindowHandle untitled = desktop.CreateWindow(child);
    child.title = "Vexlo - Microsoft Edge";
    const WindowHandle edge = desktop.CreateWindow(child);
    child.parent = edge;
    child.title = "Vexlo - Microsoft Edge Beta";
    const WindowHandle grandChild = desktop.CreateWindow(child);
    (void)untitled;

    // Every needed word must appear in a title and no excluded word may. The lowercase words find
    // the Edge child only when the last argument is false, so true makes the match case-sensitive.
    // The search reaches grandchildren, which is how Beta finds the grandchild, while Edge with
    // Beta excluded stops at edge itself. Needing and excluding Edge matches nothing, and a null
    // parent gives 0.
    EXPECT_EQ(FindChildWindowByTitle(frame, {"microsoft edge"}, {}, false), edge);
    EXPECT_EQ(FindChildWindowByTitle(frame, {"microsoft edge"}, {}, true), 0u);
    EXPECT_EQ(FindChildWindowByTitle(frame, {"Edge", "Vexlo"}, {"Edge"}, true), 0u);
    EXPECT_EQ(FindChildWindowByTitle(frame, {"Edge"}, {"Beta"}, true), edge);
    EXPECT_EQ(FindChildWindowByTitle(frame, {"Beta"}, {}, true), grandChild);
    EXPECT_EQ(FindChildWindowByTitle(0, {"Edge"}, {}, false), 0u);
}

TEST_F(WindowQueries, TopLevelAncestorAndScreenPoint) {
    const WindowHandle top = AddWindow("Top", "Chromium", {100, 50, 900, 650});
    SimWindowSpec spec;
    spec.parent = top;
    spec.rect = {120, 80, 400, 300};
    const WindowHandle child = desktop.CreateWindow(spec);
    spec.parent = child;
    const WindowHandle grandChild = desktop.CreateWindow(spec);
    // The walk passes through every parent; a top-level window is its own ancestor and handle 0
    // gives 0.
    EXPECT_EQ(TopLevelAncestor(grandChild), top);
    EXPECT_EQ(TopLevelAncestor(top), top);
    EXPECT_EQ(TopLevelAncestor(0), 0u);
    // The point is offset by the window's screen rect: (7, 9) in a window at (100, 50) is (107,
    // 59); once the window is destroyed there is no point.
    EXPECT_EQ(WindowToScreen(top, {7, 9}), (Point{107, 59}));
    desktop.DestroyWindow(top);
    EXPECT_EQ(WindowToScreen(top, {7, 9}), std::nullopt);
}

TEST_F(WindowQueries, BrowsersByClass) {
    const struct {
        const char* className;
        bool browser;
    } cases[] = {
        {"Chrome_WidgetWin_1", true},
        {"IEFrame", true},
        {"MozillaWindowClass", true},
        {"Chromium", true},
        {"chromium-browser", true},
        {"Google-chrome", true},
        {"google-chrome-beta", true},
        {"Microsoft-edge", true},
        {"firefox", true},
        {"firefox-esr", true},
        {"Brave-browser", true},
        {"Vivaldi-stable", true},
        {"Opera", true},
        {"Operator", false},
        {"Gnome-terminal", false},
        {"ApplicationFrameWindow", false},
    };
    for (const auto& c : cases) {
        const WindowHandle w = AddWindow("Page", c.className, {0, 0, 800, 600});
        // Classes from several browser families are recognised in either case, while Operator is
        // rejected though it begins with Opera.
        EXPECT_EQ(IsBrowserWindow(w), c.browser) << c.className;
    }
    const WindowHandle edge = AddWindow("Edge", "ApplicationFrameWindow", {0, 0, 800, 600});
    SimWindowSpec child;
    child.parent = edge;
    child.title = "Vexlo and 2 more pages - MICROSOFT EDGE";
    desktop.CreateWindow(child);
    // An ApplicationFrameWindow is no browser by class, but counts as one when a child's title
    // names Microsoft Edge, here in capitals.
    EXPECT_TRUE(IsBrowserWindow(edge));
}

// The primary button is the left one normally and the right one once buttons are swapped: the left
// button stays pressed throughout, yet reads as up after the swap.
TEST_F(WindowQueries, PrimaryButtonFollowsSwapping) {
    EXPECT_FALSE(IsPrimaryButtonDown());
    desktop.PressButton(VirtualKey::kLeftButton);
    EXPECT_TRUE(IsPrimaryButtonDown());
    desktop.SetButtonsSwapped(true);
    EXPECT_FALSE(IsPrimaryButtonDown());
    desktop.PressButton(VirtualKey::kRightButton);
    EXPECT_TRUE(IsPrimaryButtonDown());
}

}  // namespace
