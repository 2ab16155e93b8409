#include "WenzoProcess.h"

#include "PracticeBrowser.h"
#include "platform/x11/X11Platform.h"

WenzoProcess::WenzoProcess(PracticeBrowser& desktop, std::string artefacts, std::string name)
    : WenzoUnderTest(desktop.Platform(), std::move(artefacts), std::move(name)), m_desktop(desktop) {}

WenzoProcess::~WenzoProcess() {
    Stop();
}

bool WenzoProcess::Start(const WenzoSettings& settings, const std::string& tickerUrl, Point windowPlace,
                         std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why + " (see " + TracePath() + ")";
        return false;
    };
    if (!WriteSettings(settings, error)) return false;
    const std::vector<std::string> args = {
        WENZO_PROGRAM,  "--config",
        ConfigPath(),   "--stats-log",
        StatsPath(),    "--trace-status",
        "--ticker-url", tickerUrl.empty() ? "http://127.0.0.1:1/tickertext/ticker.txt" : tickerUrl,
        "--platform",   "x11"};
    // The test runner sets the offscreen Qt platform for the unit tests; this one is a real window.
    const std::vector<std::string> env = {"DISPLAY=" + m_desktop.DisplayName(), "QT_QPA_PLATFORM=xcb"};
    std::string why;
    if (!m_process.Start(args, env, TracePath(), false, &why)) return fail("wenzo: " + why);

    m_window = 0;
    m_clientOrigin.reset();
    if (!WaitUntil([&] { return Window() != 0 || !m_process.Running(); }, std::chrono::seconds(30)) || !m_window)
        return fail(m_process.Running() ? "no Wenzo window within 30 s" : "wenzo ended at start-up");
    // Out of the game's way: the page centres the game, so the left edge of the screen is free.
    m_desktop.MoveWindow(m_window, windowPlace);
    // The window manager's frame puts the client area a little right of and below the place.
    if (!WaitUntil([&] { return ShowsButtonsAt(windowPlace, 20); }, std::chrono::seconds(20))) {
        m_desktop.Save(m_desktop.Screenshot(), m_name + "-no-buttons");
        return fail("Wenzo's window did not show its buttons where it was moved to");
    }
    return true;
}

WindowHandle WenzoProcess::Window() {
    if (m_window && m_platform.IsWindow(m_window)) return m_window;
    m_window = 0;
    for (WindowHandle w : m_platform.TopLevelWindows())
        if (m_platform.WindowTitle(w).starts_with(kTitlePrefix)) m_window = w;
    return m_window;
}

bool WenzoProcess::CloseWithEscape(std::chrono::milliseconds timeout, int* status) {
    if (!Window()) return false;
    // Escape goes to the window with the keyboard focus: bring Wenzo's to the front first, with a
    // click on its status bar, where nothing reacts to it.
    m_platform.SetForegroundWindow(m_window);
    const Rect bar = ClientRect(20, 318, 1, 1);
    ClickAt({bar.left, bar.top});
    WaitUntil([&] { return m_platform.ForegroundWindow() == m_window; }, std::chrono::seconds(3));
    m_desktop.PressKeys(0, {VirtualKey::kEscape});
    return m_process.WaitForExit(timeout, status);
}
