/*
 * Implements the Win32 main window: a skinned dialog that provides the views the shared shell code
 * talks to and routes window messages into that code. OnInitDialog sizes the window and places the
 * controls from the layout template, installs m_timers as the current timer host, and then lets
 * HandleMessage run start-up. After that, WM_COMMAND goes to the routing table, WM_TIMER to
 * m_timers, and painting, closing, tray and system commands to HandleMessage. The display, icons
 * and tray belong to this object; the destructor shuts down and removes the timer host before it
 * releases them.
 */
#include "winapp/CBaseTemplateDlg.h"

#include "screen/GameScreen.h"
#include "shell/MainWindowLayout.h"
#include "shell/MessageIds.h"
#include "winapp/CAboutDlg.h"
#include "winapp/SupportLibrary.h"
#include "winapp/TickerStrip.h"
#include "winapp/TraceOutput.h"
#include "winui/CProgramOptions.h"
#include "winui/StartupSound.h"

namespace Layout = MainWindowLayout;

namespace {

HICON LoadIconSized(int id, int size) {
    // Loads an icon of the given square size from the module's resources; on failure it returns
    // null, which the destructor's null check allows.
    return static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

// The last WM_SYSCOMMAND's point, for the system's own handling after the routing table's.
LPARAM g_sysCommandPoint = 0;

}  // namespace

// The large and small icons are the same resource loaded at the system's two icon sizes.
CBaseTemplateDlg::CBaseTemplateDlg()
    : CSkinDialog(Layout::kDialogId, Layout::kSkinId),
      m_hIcon(LoadIconSized(Layout::kIconId, GetSystemMetrics(SM_CXICON))),
      m_hSmallIcon(LoadIconSized(Layout::kIconId, GetSystemMetrics(SM_CXSMICON))) {}

CBaseTemplateDlg::~CBaseTemplateDlg() {
    // While the timer host and the window are still whole.
    ShutDown();
    // The timer host is unset only if OnInitDialog set it, so a dialog that never initialised
    // leaves any other host in place.
    if (m_bTimerHostSet) SetCurrentTimerHost(nullptr);
    m_tray.Remove();
    for (HICON icon : {m_hIcon, m_hSmallIcon, m_hTestPlayIcon, m_hBrowseIcon}) {
        // Only icons that actually loaded are destroyed.
        if (icon) DestroyIcon(icon);
    }
}

void CBaseTemplateDlg::SetTrace(TraceOutput* trace) {
    m_pTrace = trace;
    if (trace) {
        // The lambda captures the raw pointer, so the TraceOutput must outlive every status line
        // written through it; passing null detaches it.
        SetStatusTrace([trace](const std::string& line) { trace->WriteLine(line); });
    } else {
        SetStatusTrace({});
    }
}

BOOL CBaseTemplateDlg::OnInitDialog() {
    // The window is sized and the controls are placed before HandleMessage runs start-up, so
    // start-up sees the template layout.
    PlaceFromTemplate();
    m_timers.SetWindow(m_hWnd);
    // Installed before HandleMessage, so any timer asked for during start-up is bound to this
    // window.
    SetCurrentTimerHost(&m_timers);
    m_bTimerHostSet = true;
    const BOOL result = HandleMessage(Msg::kInitDialog) != 0;
    if (m_pTrace) {
        // Each start-up step is written to the trace only after start-up returns, with the prefix
        // "wenzo: start-up: ".
        for (const std::string& step : StartupSteps()) m_pTrace->WriteLine("wenzo: start-up: " + step);
    }
    return result;
}

bool CBaseTemplateDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    switch (message) {
        case WM_COMMAND:
            // OK and Cancel (Enter, Escape) are the dialog's own.
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                return CSkinDialog::OnMessage(message, wParam, lParam, result);
            }
            // A command the routing table does not handle returns false and gets the dialog's
            // default handling; a handled one reports TRUE.
            if (!Routes().Dispatch(message, wParam, lParam, result)) return false;
            result = TRUE;
            return true;
        case WM_TIMER:
            m_timers.OnTimer(wParam);
            result = 0;
            return true;
        case WM_SYSCOMMAND:
            // The point is saved so that DefaultSysCommand can pass the same lParam to
            // DefWindowProcA later.
            g_sysCommandPoint = lParam;
            [[fallthrough]];
        case WM_PAINT:
        case WM_QUERYDRAGICON:
        case WM_CLOSE:
        case Msg::kTrayNotify:
            result = HandleMessage(message, wParam, lParam);
            return true;
        default:
            return CSkinDialog::OnMessage(message, wParam, lParam, result);
    }
}

void CBaseTemplateDlg::OnDestroyed() {
    ShutDown();
    // After destruction the handle is no longer valid, so m_timers lets go of it.
    m_timers.SetWindow(nullptr);
}

void CBaseTemplateDlg::PlaceFromTemplate() {
    const Size client = Layout::TemplateClientSize();
    RECT outer{0, 0, client.width, client.height};
    // Turns the template's client size into a frame size using the window's actual style, extended
    // style and whether it has a menu.
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE)), GetMenu(m_hWnd) != nullptr,
                       static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_EXSTYLE)));
    SetOuterSize({outer.right - outer.left, outer.bottom - outer.top});
    // A menu bar that wraps takes more than AdjustWindowRectEx counted: grow by what is missing.
    const Size actual = ClientSize();
    if (actual.height != client.height) {
        const Size now = OuterSize();
        // Example: a template client height of 400 that comes out as 381 once the menu wraps makes
        // the frame 19 pixels taller.
        SetOuterSize({now.width, now.height + client.height - actual.height});
    }
    for (const Layout::TemplateControl& control : Layout::kTemplateControls) {
        // Repainting is off because this runs during initialisation, before the dialog is first
        // drawn.
        PlaceControl(control.id, Layout::TemplatePlace(control.id), false);
    }
}

// --- MainDialogView ---

bool CBaseTemplateDlg::SetLabelText(int slot, const std::string& text, bool invalidate) {
    // Each label change is traced before it is applied.
    TraceLabel(slot, text);
    return CSkinDialog::SetLabelText(slot, text, invalidate);
}

void CBaseTemplateDlg::DisplaySetBoard(const std::string& snapshotText) {
    GameScreen& screen = Screen();
    // The playfield is sent again with every board update, taken from the PlayfieldRect member.
    m_display.SetPlayfield(PlayfieldRect.x1, PlayfieldRect.y1, PlayfieldRect.x2, PlayfieldRect.y2);
    // The board picture is pushed only when the screen's picture count differs from the last one
    // shown and a picture exists: with 3 shown and the screen at 4, it is pushed and 4 is
    // recorded.
    if (screen.BoardPictureCount() != m_nShownBoardPicture && screen.BoardPicture()) {
        m_nShownBoardPicture = screen.BoardPictureCount();
        m_display.SetBoardPicture(*screen.BoardPicture());
    }
    // The loop stops at the shorter of the two arrays.
    for (size_t i = 0; i < MarkerPictures.size() && i < m_shownMarkerPictures.size(); ++i) {
        // Each marker slot is sent at most once, the first time its picture exists;
        // m_shownMarkerPictures records which slots have been sent.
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
    // The button counts only when it exists, is visible and its screen rectangle can be read; the
    // point is in screen coordinates.
    return button && IsWindowVisible(button) && GetWindowRect(button, &r) &&
           Rect{r.left, r.top, r.right, r.bottom}.Contains(screen);
}

// --- MainWindowView ---

Size CBaseTemplateDlg::SkinSize() const {
    // Reports the skin bitmap's size in the shell's Size type.
    const SIZE size = SkinBitmapSize();
    return {size.cx, size.cy};
}

void CBaseTemplateDlg::SetWindowIcons() {
    SendMessageA(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hSmallIcon));
}

void CBaseTemplateDlg::AttachDisplay() {
    // The display control from the template is subclassed in place, so it keeps the template's
    // position.
    m_display.SubclassDlgItem(Ctl::kDisplay, m_hWnd);
}

void CBaseTemplateDlg::LoadSmallIcons() {
    // Fixed 16-pixel icons, handed to the options dialog each time it opens.
    m_hBrowseIcon = LoadIconSized(Layout::kBrowseIconId, 16);
    m_hTestPlayIcon = LoadIconSized(Layout::kTestPlayIconId, 16);
}

void CBaseTemplateDlg::SetWindowOrder(bool topmost, bool bringToFront) {
    if (bringToFront) SetForegroundWindow(m_hWnd);
    // With SWP_NOMOVE and SWP_NOSIZE only the topmost setting changes.
    SetWindowPos(m_hWnd, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

bool CBaseTemplateDlg::PlaySoundFile(const std::string& path) {
    return ::PlaySoundFile(path);
}

void CBaseTemplateDlg::StartTickerThread() {
    TickerStrip::StartThread(SharedTicker());
}

Size CBaseTemplateDlg::ClientSize() const {
    RECT client{};
    GetClientRect(m_hWnd, &client);
    // A client rectangle always starts at (0,0), so its right and bottom edges are the size.
    return {client.right, client.bottom};
}

Rect CBaseTemplateDlg::ControlRect(int id) const {
    RECT r{};
    GetWindowRect(GetDlgItem(id), &r);
    // Converts the control's rectangle from screen to dialog client coordinates, the space
    // PlaceControl uses.
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right, r.bottom};
}

void CBaseTemplateDlg::PlaceControl(int id, const Rect& rect, bool repaint) {
    MoveWindow(GetDlgItem(id), rect.left, rect.top, rect.Width(), rect.Height(), repaint ? TRUE : FALSE);
}

void CBaseTemplateDlg::ShowControl(int id, bool show) {
    ShowWindow(GetDlgItem(id), show ? SW_SHOW : SW_HIDE);
}

void CBaseTemplateDlg::EnableControl(int id, bool enable) {
    EnableWindow(GetDlgItem(id), enable ? TRUE : FALSE);
}

void CBaseTemplateDlg::SetControlText(int id, const std::string& text) {
    SetDlgItemTextA(m_hWnd, id, text.c_str());
}

Size CBaseTemplateDlg::OuterSize() const {
    RECT window{};
    GetWindowRect(m_hWnd, &window);
    return {window.right - window.left, window.bottom - window.top};
}

void CBaseTemplateDlg::SetOuterSize(Size outer) {
    SetWindowPos(m_hWnd, nullptr, 0, 0, outer.width, outer.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

intptr_t CBaseTemplateDlg::DefaultSysCommand(uintptr_t command) {
    // Replays the point saved from the last WM_SYSCOMMAND.
    return DefWindowProcA(m_hWnd, WM_SYSCOMMAND, command, g_sysCommandPoint);
}

void CBaseTemplateDlg::OnPaint() {
    // A window that is not minimised paints its skin; a minimised one draws its icon centred.
    if (!IsIconic(m_hWnd)) {
        CSkinDialog::OnPaint();
        return;
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    SendMessageA(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    const Size client = ClientSize();
    // Example: a client 36 wide with a 32-pixel icon gives x = (36 - 32 + 1) / 2 = 2.
    DrawIcon(dc, (client.width - GetSystemMetrics(SM_CXICON) + 1) / 2,
             (client.height - GetSystemMetrics(SM_CYICON) + 1) / 2, m_hIcon);
    EndPaint(m_hWnd, &ps);
}

bool CBaseTemplateDlg::RunOptionsDialog() {
    CProgramOptions options(m_hTestPlayIcon, m_hBrowseIcon);
    // True only when the options dialog closes with OK.
    return options.DoModal(m_hWnd) == IDOK;
}

void CBaseTemplateDlg::OnRequestFeature() {
    RequestAFeature();
}

void CBaseTemplateDlg::OnAbout() {
    CAboutDlg about;
    // The about box runs modally on the stack and is destroyed when it returns.
    about.DoModal(m_hWnd);
}

void CBaseTemplateDlg::OnWebsite() {
    Forum();
}

void CBaseTemplateDlg::OnBugReport() {
    // The origin "hlpmenu" goes into the bug report's header.
    BugReport("hlpmenu", m_hWnd);
}

void CBaseTemplateDlg::OnKelu() {
    OpenGamePage();
}

void CBaseTemplateDlg::OnInstructions() {
    HelpFile();
}
