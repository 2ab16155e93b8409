#include "winapp/CBaseTemplateDlg.h"

#include <cstdlib>
#include <ctime>

#include "platform/Platform.h"
#include "screen/WindowDiscovery.h"
#include "settings/Settings.h"
#include "shell/MainWindowLayout.h"
#include "shell/MessageIds.h"
#include "ticker/TickerDownload.h"
#include "winapp/CAboutDlg.h"
#include "winapp/SupportLibrary.h"
#include "winapp/TickerStrip.h"
#include "winapp/TraceOutput.h"
#include "winui/CProgramOptions.h"
#include "winui/StartupSound.h"

namespace Layout = MainWindowLayout;

namespace {

HICON LoadIconSized(int id, int size) {
    return static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

Rect ToRect(const RECT& r) {
    return Rect{r.left, r.top, r.right, r.bottom};
}

}  // namespace

CBaseTemplateDlg::CBaseTemplateDlg()
    : CSkinDialog(Layout::kDialogId, Layout::kSkinId),
      m_hIcon(LoadIconSized(Layout::kIconId, GetSystemMetrics(SM_CXICON))),
      m_hSmallIcon(LoadIconSized(Layout::kIconId, GetSystemMetrics(SM_CXSMICON))) {
    BuildRoutes();
}

CBaseTemplateDlg::~CBaseTemplateDlg() {
    if (m_bInitialised) {
        m_playControl.Stop();
        m_timers.SetHandler({});
        if (&CurrentTimerHost() == &m_timers) SetCurrentTimerHost(nullptr);
    }
    m_tray.Remove();
    if (MainWindowHandle != 0 && MainWindowHandle == reinterpret_cast<WindowHandle>(m_hWnd)) MainWindowHandle = 0;
    for (HICON icon : {m_hIcon, m_hSmallIcon, m_hTestPlayIcon, m_hBrowseIcon}) {
        if (icon) DestroyIcon(icon);
    }
}

void CBaseTemplateDlg::BuildRoutes() {
    m_routes.AddMessage(Msg::kInitDialog, [this](uintptr_t, intptr_t) { return intptr_t{StartUp()}; });
    m_routes.AddMessage(Msg::kSysCommand, [this](uintptr_t w, intptr_t) { return OnSysCommand(w), intptr_t{0}; });
    m_routes.AddMessage(Msg::kPaint, [this](uintptr_t, intptr_t) { return OnPaintMessage(), intptr_t{0}; });
    m_routes.AddMessage(Msg::kQueryDragIcon,
                        [this](uintptr_t, intptr_t) { return reinterpret_cast<intptr_t>(m_hIcon); });
    m_routes.AddMessage(Msg::kTimer, [this](uintptr_t w, intptr_t) { return OnTimer(static_cast<int>(w)), intptr_t{0}; });
    m_routes.AddMessage(Msg::kClose, [this](uintptr_t, intptr_t) { return OnClose(), intptr_t{0}; });
    m_routes.AddMessage(Msg::kTrayNotify,
                        [this](uintptr_t w, intptr_t l) { return intptr_t{m_tray.Notify(w, l)}; });

    m_routes.AddCommand(Cmd::kAutoPlay, [this] { m_playControl.OnAutoPlay(); });
    m_routes.AddCommand(Cmd::kShowHint, [this] { m_playControl.OnShowHint(); });
    m_routes.AddCommand(Cmd::kPlayHint, [this] { m_playControl.OnPlayHint(); });
    m_routes.AddCommand(Cmd::kCollapse, [this] { OnCollapse(); });
    m_routes.AddCommand(Cmd::kProgramOptions, [this] { OnProgramOptions(); });
    m_routes.AddCommand(Cmd::kTrayOptions, [this] { OnProgramOptions(); });
    m_routes.AddCommand(Cmd::kRequestFeature, [] { RequestAFeature(); });
    m_routes.AddCommand(Cmd::kAbout, [this] { OnAbout(); });
    m_routes.AddCommand(Cmd::kWebsite, [] { Forum(); });
    m_routes.AddCommand(Cmd::kBugReport, [this] { BugReport("hlpmenu", m_hWnd); });
    m_routes.AddCommand(Cmd::kKelu, [] { OpenGamePage(); });
    m_routes.AddCommand(Cmd::kInstructions, [] { HelpFile(); });
    m_routes.AddCommand(Cmd::kTrayRestore, [this] { m_tray.Restore(); });
    m_routes.AddCommand(Cmd::kAppExit, [this] { SendMessageA(m_hWnd, WM_CLOSE, 0, 0); });
}

bool CBaseTemplateDlg::Route(unsigned message, uintptr_t wParam, intptr_t lParam, intptr_t& result) {
    return m_routes.Dispatch(message, wParam, lParam, result);
}

void CBaseTemplateDlg::SendCommand(int commandId) {
    intptr_t result = 0;
    Route(Msg::kCommand, static_cast<uintptr_t>(commandId) & 0xFFFF, 0, result);
}

BOOL CBaseTemplateDlg::OnInitDialog() {
    PlaceFromTemplate();
    intptr_t result = 0;
    Route(Msg::kInitDialog, 0, 0, result);
    return result != 0;
}

bool CBaseTemplateDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        // Escape: the dialog's own cancel, which ends it without WM_CLOSE.
        return CSkinDialog::OnMessage(message, wParam, lParam, result);
    }
    intptr_t routed = 0;
    if (!Route(message, wParam, lParam, routed)) return CSkinDialog::OnMessage(message, wParam, lParam, result);
    result = routed;
    // Minimise and close go on to the dialog's default handling after their handlers.
    return message != WM_SYSCOMMAND && message != WM_CLOSE;
}

void CBaseTemplateDlg::PlaceFromTemplate() {
    const Size client = Layout::TemplateClientSize();
    RECT outer{0, 0, client.width, client.height};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE)), GetMenu(m_hWnd) != nullptr,
                       static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_EXSTYLE)));
    SetWindowPos(m_hWnd, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A menu bar that wraps takes more than AdjustWindowRectEx counted: grow by what is missing.
    RECT actual{};
    GetClientRect(m_hWnd, &actual);
    if (actual.bottom != client.height) {
        RECT window{};
        GetWindowRect(m_hWnd, &window);
        SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left,
                     window.bottom - window.top + client.height - actual.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (const Layout::TemplateControl& control : Layout::kTemplateControls) {
        MoveControl(control.id, Layout::TemplatePlace(control.id), false);
    }
}

void CBaseTemplateDlg::Step(const char* name) {
    m_startupSteps.emplace_back(name);
    if (m_pTrace) m_pTrace->WriteLine(std::string("wenzo: start-up: ") + name);
}

bool CBaseTemplateDlg::StartUp() {
    CSkinDialog::OnInitDialog();
    Step("skin");

    SendMessageA(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hSmallIcon));
    Step("icons");

    m_display.SubclassDlgItem(Ctl::kDisplay, m_hWnd);
    Step("display");

    m_hBrowseIcon = LoadIconSized(Layout::kBrowseIconId, 16);
    m_hTestPlayIcon = LoadIconSized(Layout::kTestPlayIconId, 16);
    Step("small icons");

    std::srand(static_cast<unsigned>(std::time(nullptr)));
    Step("seed");

    LoadSettings();
    m_display.SetAlwaysHint(AlwaysHint);
    Step("settings");

    ApplyWindowOrder(true);
    Step("window order");

    if (PlayStartupSound()) m_startupSoundPath = ::StartupSoundPath();
    Step("sound");

    m_playControl.m_bElapsedEnabled = false;
    m_playControl.m_bReady = true;
    Step("ready");

    SetLabelText(2, "Rounds: 0", true);
    SetLabelText(3, "HiScore: 0", true);
    Step("labels");

    MainWindowHandle = reinterpret_cast<WindowHandle>(m_hWnd);
    Step("window handle");
    m_tray.Fill(m_hWnd, m_hIcon);
    Step("tray record");

    LayOutControls();
    Step("layout");
    AdjustForScreenDensity();
    Step("density");

    for (std::string keyword : StatusBarTicker::DefaultKeywords()) m_tickerKeywords.push_back(std::move(keyword));
    Step("ticker keywords");
    // Holding Ctrl while the program starts switches the news off for the run; without a news
    // address there is nothing to fetch.
    const std::string newsUrl = TickerUrl();
    const auto ctrlDown = [] { return (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0; };
    if (!newsUrl.empty() && !ctrlDown()) {
        m_ticker->Setup(MainWindowHandle, Ctl::kTickerPlace, newsUrl, m_tickerKeywords, StatusBarTicker::kTextColour,
                        StatusBarTicker::kBackgroundColour);
        Step("ticker set-up");
        if (!ctrlDown()) {
            StartTickerThread();
            Step("ticker thread");
        }
    }

    m_timers.SetWindow(m_hWnd);
    m_timers.SetHandler([this](int id) {
        intptr_t result = 0;
        Route(Msg::kTimer, static_cast<uintptr_t>(id), 0, result);
    });
    SetCurrentTimerHost(&m_timers);
    m_bInitialised = true;
    m_playControl.Start();
    Step("timers");
    return true;
}

void CBaseTemplateDlg::ApplyWindowOrder(bool bringToFront) {
    if (AlwaysOnTop) {
        if (bringToFront) SetForegroundWindow(m_hWnd);
        SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    } else {
        SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
}

void CBaseTemplateDlg::MoveControl(int id, const Rect& rect, bool repaint) {
    MoveWindow(GetDlgItem(id), rect.left, rect.top, rect.Width(), rect.Height(), repaint ? TRUE : FALSE);
}

void CBaseTemplateDlg::LayOutControls() {
    RECT client{};
    GetClientRect(m_hWnd, &client);
    MoveControl(Ctl::kTickerPlace, Layout::TickerPlace({client.right, client.bottom}), false);
    for (const Layout::ControlPlace& place : Layout::kButtonPlaces) MoveControl(place.id, place.rect, true);
}

void CBaseTemplateDlg::AdjustForScreenDensity() {
    HDC screen = GetDC(nullptr);
    const Size ppi{GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY)};
    ReleaseDC(nullptr, screen);
    const SIZE skin = SkinBitmapSize();
    const auto layout = Layout::LayoutForDensity(Layout::ScreenDensity(ppi), {skin.cx, skin.cy});
    if (!layout) return;
    MoveControl(Ctl::kDisplay, layout->display, true);
    SetWindowPos(m_hWnd, nullptr, 0, 0, layout->outer.width, layout->outer.height, SWP_NOMOVE | SWP_NOZORDER);
}

void CBaseTemplateDlg::StartTickerThread() {
    StartTickerStrip(m_ticker);
}

void CBaseTemplateDlg::OnSysCommand(uintptr_t command) {
    if ((command & 0xFFF0) == SC_MINIMIZE && MinimizeToTray) {
        m_timers.SetTimer(PlayControl::kTrayTimer, 100);
    }
}

void CBaseTemplateDlg::OnPaintMessage() {
    if (!IsIconic(m_hWnd)) {
        OnPaint();
        return;
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    SendMessageA(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client{};
    GetClientRect(m_hWnd, &client);
    const int x = (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, m_hIcon);
    EndPaint(m_hWnd, &ps);
}

void CBaseTemplateDlg::OnTimer(int id) {
    if (id == PlayControl::kTrayTimer) {
        m_timers.KillTimer(PlayControl::kTrayTimer);
        m_tray.MinimizeToTray();
    } else if (id > PlayControl::kTrayTimer && id <= PlayControl::kLastTimer) {
        m_playControl.OnTimer(id);
    }
}

void CBaseTemplateDlg::OnClose() {
    m_tray.Remove();
}

void CBaseTemplateDlg::OnDestroyed() {
    if (m_bInitialised) {
        m_playControl.Stop();
        m_timers.SetWindow(nullptr);
    }
}

void CBaseTemplateDlg::OnCollapse() {
    RECT window{};
    GetWindowRect(m_hWnd, &window);
    m_nCollapseOffset = Layout::kCollapseOffset;
    const bool collapsing = m_bExpanded;
    const int shift = Layout::CollapseShift(collapsing);
    ShowWindow(GetDlgItem(Ctl::kDisplay), collapsing ? SW_HIDE : SW_SHOW);
    for (int id : kButtonIds) {
        HWND button = GetDlgItem(id);
        RECT r{};
        GetWindowRect(button, &r);
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        MoveWindow(button, r.left, r.top + shift, r.right - r.left, r.bottom - r.top, TRUE);
    }
    SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top + shift,
                 SWP_NOMOVE | SWP_NOZORDER);
    if (collapsing) {
        EnableWindow(GetDlgItem(Cmd::kShowHint), FALSE);
        SetDlgItemTextA(m_hWnd, Cmd::kCollapse, "Expand");
        m_bExpanded = false;
    } else {
        EnableWindow(GetDlgItem(Cmd::kShowHint), IsAutoPlayFaceUp() ? FALSE : TRUE);
        SetDlgItemTextA(m_hWnd, Cmd::kCollapse, "Collapse");
        m_bExpanded = true;
    }
    SetCollapseButton(m_bExpanded);
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CBaseTemplateDlg::OnProgramOptions() {
    CProgramOptions options(m_hTestPlayIcon, m_hBrowseIcon);
    if (options.DoModal(m_hWnd) == IDOK) {
        LoadSettings();
        m_display.SetAlwaysHint(AlwaysHint);
        ApplyWindowOrder(false);
    }
}

void CBaseTemplateDlg::OnAbout() {
    CAboutDlg about;
    about.DoModal(m_hWnd);
}

// --- MainDialogView ---

bool CBaseTemplateDlg::SetLabelText(int slot, const std::string& text, bool invalidate) {
    if (m_pTrace && slot == 0 && LabelText(0) != text) m_pTrace->WriteLine("wenzo: status: " + text);
    return CSkinDialog::SetLabelText(slot, text, invalidate);
}

void CBaseTemplateDlg::SetAutoPlayButton(bool on) {
    CSkinDialog::SetAutoPlayButton(on);
}

void CBaseTemplateDlg::DisplaySetBoard(const std::string& snapshotText) {
    m_display.SetPlayfieldRect(PlayfieldRect.x1, PlayfieldRect.y1, PlayfieldRect.x2, PlayfieldRect.y2);
    if (m_screen.BoardPictureCount() != m_nShownBoardPicture && m_screen.BoardPicture()) {
        m_nShownBoardPicture = m_screen.BoardPictureCount();
        m_display.SetBoardPicture(*m_screen.BoardPicture());
    }
    for (size_t i = 0; i < MarkerPictures.size() && i < m_shownMarkerPictures.size(); ++i) {
        if (!m_shownMarkerPictures[i] && MarkerPictures[i]) {
            m_shownMarkerPictures[i] = true;
            m_display.SetMarkerPicture(static_cast<int>(i), *MarkerPictures[i]);
        }
    }
    m_display.SetBoard(snapshotText);
}

void CBaseTemplateDlg::DisplaySetHint(const std::vector<int32_t>& actionList) {
    m_display.SetHint(actionList);
}

bool CBaseTemplateDlg::IsOverAutoPlayButton(Point screen) {
    HWND button = GetDlgItem(Cmd::kAutoPlay);
    RECT r{};
    return button && IsWindowVisible(button) && GetWindowRect(button, &r) && ToRect(r).Contains(screen);
}
