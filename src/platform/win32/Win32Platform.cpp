/*
 * Implements the Platform interface with user32 and gdi32. A WindowHandle is the HWND's bits
 * reinterpreted, so 0 stands for no window. Window enumeration collects into a vector through a
 * callback, and capture is delegated to Win32Capture. SendInput turns each record into an INPUT,
 * re-mapping absolute mouse coordinates from the primary screen onto the virtual desktop. The
 * constructor makes the process DPI aware before anything reads coordinates.
 */
#include "platform/win32/Win32Platform.h"

#include <windows.h>
// The interface's own FindWindow, not the header's A/W macro.
#undef FindWindow

#include <algorithm>
#include <string>

#include "platform/win32/Win32Text.h"

namespace {

HWND ToHwnd(WindowHandle w) {
    return reinterpret_cast<HWND>(w);
}

WindowHandle ToHandle(HWND h) {
    return reinterpret_cast<WindowHandle>(h);
}

// The LPARAM carries the address of the caller's vector; returning TRUE keeps the enumeration
// going.
BOOL CALLBACK Collect(HWND h, LPARAM list) {
    reinterpret_cast<std::vector<WindowHandle>*>(list)->push_back(ToHandle(h));
    return TRUE;
}

// Per-monitor awareness, so that rectangles, captures and input are all in physical pixels. The
// newest form the system knows wins; each step exists only from some Windows version on.
void BecomeDpiAware() {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    using SetContext = BOOL(WINAPI*)(HANDLE);
    // Each setter is looked up by name at run time, so the program still starts on systems that
    // lack it, and the next form is tried.
    if (auto set = reinterpret_cast<SetContext>(
            reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")))) {
        // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, then _PER_MONITOR_AWARE
        if (set(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-4))) ||
            set(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-3)))) {
            return;
        }
    }
    if (HMODULE shcore = LoadLibraryW(L"shcore.dll")) {
        using SetAwareness = HRESULT(WINAPI*)(int);
        auto set =
            reinterpret_cast<SetAwareness>(reinterpret_cast<void*>(GetProcAddress(shcore, "SetProcessDpiAwareness")));
        const bool done = set && SUCCEEDED(set(2));  // PROCESS_PER_MONITOR_DPI_AWARE
        if (done) return;
    }
    // This is the last resort: system-wide DPI awareness.
    SetProcessDPIAware();
}

// The DPI of the primary monitor; the system DPI where the per-monitor call does not exist.
Size PrimaryMonitorDpi() {
    // The point (0,0) is the primary monitor's top-left corner, and this flag always returns a
    // monitor.
    HMONITOR monitor = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    if (HMODULE shcore = LoadLibraryW(L"shcore.dll")) {
        using GetDpi = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
        auto get = reinterpret_cast<GetDpi>(reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
        UINT x = 0;
        UINT y = 0;
        if (get && SUCCEEDED(get(monitor, 0, &x, &y)) && x > 0 && y > 0) {  // MDT_EFFECTIVE_DPI
            return {static_cast<int>(x), static_cast<int>(y)};
        }
    }
    // If even the screen DC cannot be had, 96 dpi is assumed.
    Size dpi{96, 96};
    if (HDC dc = GetDC(nullptr)) {
        dpi = {GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY)};
        ReleaseDC(nullptr, dc);
    }
    return dpi;
}

int PixelFromPrimary(int32_t normalised, int extent) {
    // The program's records are normalised over the primary screen, (extent - 1) to 65535.
    if (extent < 2) return 0;
    // The result rounds to the nearest pixel. For extent 1920, 65535 gives 1919 and 32768 gives
    // 960. The 64-bit product avoids overflow for extents above about 32768.
    return static_cast<int>((static_cast<int64_t>(normalised) * (extent - 1) + 32767) / 65535);
}

}  // namespace

std::unique_ptr<Platform> CreateWin32Platform() {
    return std::make_unique<Win32Platform>();
}

Win32Platform::Win32Platform() {
    // This must come first, so that the capture and every later query already see physical pixels.
    BecomeDpiAware();
    m_capture = std::make_unique<Win32Capture>();
}

Win32Platform::~Win32Platform() = default;

std::vector<WindowHandle> Win32Platform::TopLevelWindows() {
    std::vector<WindowHandle> windows;
    EnumWindows(&Collect, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::vector<WindowHandle> Win32Platform::ChildWindows(WindowHandle parent) {
    std::vector<WindowHandle> windows;
    // A zero or dead parent gives an empty list.
    if (parent != 0 && ::IsWindow(ToHwnd(parent))) {
        EnumChildWindows(ToHwnd(parent), &Collect, reinterpret_cast<LPARAM>(&windows));
    }
    return windows;
}

std::string Win32Platform::WindowTitle(WindowHandle w) {
    if (w == 0) return {};
    // The wide call: the narrow one loses every character outside the system's code page, and
    // titles elsewhere are UTF-8.
    const int length = GetWindowTextLengthW(ToHwnd(w));
    if (length <= 0) return {};
    // One extra character makes room for the terminator. The title may have changed between the
    // two calls, so the string is cut to what was actually copied.
    std::wstring title(static_cast<size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(ToHwnd(w), title.data(), length + 1);
    title.resize(static_cast<size_t>(std::max(got, 0)));
    return Narrow(title);
}

std::string Win32Platform::WindowClass(WindowHandle w) {
    if (w == 0) return {};
    // Window class names are at most 256 characters, plus the terminator.
    char name[257] = {};
    const int got = GetClassNameA(ToHwnd(w), name, sizeof name);
    return got > 0 ? std::string(name, static_cast<size_t>(got)) : std::string();
}

bool Win32Platform::WindowRect(WindowHandle w, Rect& rect) {
    RECT r{};
    if (w == 0 || !GetWindowRect(ToHwnd(w), &r)) return false;
    rect = {r.left, r.top, r.right, r.bottom};
    return true;
}

bool Win32Platform::IsWindow(WindowHandle w) {
    return w != 0 && ::IsWindow(ToHwnd(w));
}

bool Win32Platform::IsWindowVisible(WindowHandle w) {
    return w != 0 && ::IsWindowVisible(ToHwnd(w));
}

bool Win32Platform::IsMinimized(WindowHandle w) {
    return w != 0 && IsIconic(ToHwnd(w));
}

WindowHandle Win32Platform::Parent(WindowHandle w) {
    // GA_PARENT gives the true parent, not the owner; for a top-level window it is the desktop
    // window.
    return w == 0 ? 0 : ToHandle(GetAncestor(ToHwnd(w), GA_PARENT));
}

WindowHandle Win32Platform::DesktopWindow() {
    return ToHandle(GetDesktopWindow());
}

WindowHandle Win32Platform::WindowFromPoint(Point screen) {
    HWND hit = ::WindowFromPoint(POINT{screen.x, screen.y});
    // A hit on a child control maps to its top-level window, and a hit on the bare desktop gives
    // 0.
    HWND root = hit ? GetAncestor(hit, GA_ROOT) : nullptr;
    return root && root != GetDesktopWindow() ? ToHandle(root) : 0;
}

WindowHandle Win32Platform::ForegroundWindow() {
    return ToHandle(GetForegroundWindow());
}

bool Win32Platform::SetForegroundWindow(WindowHandle w) {
    if (!IsWindow(w)) return false;
    HWND h = ToHwnd(w);
    // A minimized window is restored first, so the window brought forward is also shown.
    if (IsIconic(h)) ShowWindow(h, SW_RESTORE);
    if (!::SetForegroundWindow(h)) return false;
    // Windows raises the window it activates; a desktop without a window manager (Wine's own)
    // may leave that to us.
    BringWindowToTop(h);
    // Success is checked afterwards, because the system can keep another window in front even
    // after a call that reports success.
    return GetForegroundWindow() == h;
}

WindowHandle Win32Platform::FindWindow(std::string_view className, std::string_view title) {
    const std::wstring cls = Widen(className);
    const std::wstring text = Widen(title);
    // An empty argument means "any" and becomes nullptr; a non-empty argument that widened to
    // nothing was invalid and matches no window.
    if ((cls.empty() && !className.empty()) || (text.empty() && !title.empty())) return 0;  // not UTF-8
    return ToHandle(FindWindowW(cls.empty() ? nullptr : cls.c_str(), text.empty() ? nullptr : text.c_str()));
}

ShellKind Win32Platform::ShellWindowKind(WindowHandle w) {
    if (w == 0) return ShellKind::None;
    // The checks go in order: handle identity, then class names, then the tool-window style. The
    // first match wins.
    if (ToHwnd(w) == GetDesktopWindow() || ToHwnd(w) == GetShellWindow()) return ShellKind::Desktop;
    const std::string cls = WindowClass(w);
    if (cls == "Progman" || cls == "WorkerW") return ShellKind::Desktop;
    if (cls == "Shell_TrayWnd" || cls == "Shell_SecondaryTrayWnd") return ShellKind::Panel;
    if (cls == "#32768") return ShellKind::Menu;
    if (cls == "tooltips_class32") return ShellKind::Tooltip;
    const LONG_PTR exStyle = GetWindowLongPtrA(ToHwnd(w), GWL_EXSTYLE);
    if (exStyle & WS_EX_TOOLWINDOW) return ShellKind::Utility;
    return ShellKind::None;
}

Bitmap Win32Platform::CaptureScreen(const Rect& screen) {
    return m_capture->Capture(screen);
}

Rect Win32Platform::VirtualScreen() {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

int32_t Win32Platform::NormaliseOnto(int p, int origin, int extent) {
    // The system maps d back to origin + d * extent / 65536, rounding down: the smallest d that
    // lands on p does so whatever the size of the desktop.
    if (extent <= 0) return 0;
    const int64_t offset = std::clamp(p - origin, 0, extent - 1);
    // For example, with extent 1920, origin 0 and p 1, the result is (65536 + 1919) / 1920 = 35.
    // The system maps 35 back to 35 * 1920 / 65536 = 1, and 34 would give 0. The clamp keeps p on
    // the desktop.
    return static_cast<int32_t>((offset * 65536 + extent - 1) / extent);
}

unsigned Win32Platform::SendInput(const std::vector<InputRecord>& records) {
    if (records.empty()) return 0;
    // The INPUT elements are value-initialised, so union fields a record does not set stay zero.
    std::vector<INPUT> inputs(records.size());
    const Size primary = ScreenSize();
    const Rect desk = VirtualScreen();
    for (size_t i = 0; i < records.size(); ++i) {
        const InputRecord& r = records[i];
        INPUT& in = inputs[i];
        if (r.type == InputRecord::Type::Mouse) {
            in.type = INPUT_MOUSE;
            in.mi.dx = r.mouse.dx;
            in.mi.dy = r.mouse.dy;
            in.mi.mouseData = r.mouse.mouseData;
            in.mi.dwFlags = r.mouse.flags;
            in.mi.time = r.mouse.time;
            in.mi.dwExtraInfo = r.mouse.extraInfo;
            // Example: a 1920-wide primary with a 1280-wide monitor to its left gives desk left
            // -1280 and width 3200. An input of 65535 becomes pixel 1919, which NormaliseOnto
            // turns into 65516; the system maps that back to -1280 + 3199 = 1919.
            if (r.mouse.flags & InputFlags::kMouseAbsolute) {
                // Over the whole virtual desktop, so that a window on another monitor is reached too.
                const int x = PixelFromPrimary(r.mouse.dx, primary.width);
                const int y = PixelFromPrimary(r.mouse.dy, primary.height);
                in.mi.dx = NormaliseOnto(x, desk.left, desk.Width());
                in.mi.dy = NormaliseOnto(y, desk.top, desk.Height());
                in.mi.dwFlags |= MOUSEEVENTF_VIRTUALDESK;
            }
        } else {
            in.type = INPUT_KEYBOARD;
            in.ki.wVk = r.keyboard.virtualKey;
            // When no scan code is given, it is derived from the virtual key, so programs that
            // read scan codes still see one.
            in.ki.wScan = r.keyboard.scanCode != 0
                              ? r.keyboard.scanCode
                              : static_cast<WORD>(MapVirtualKeyA(r.keyboard.virtualKey, MAPVK_VK_TO_VSC));
            in.ki.dwFlags = r.keyboard.flags;
            in.ki.time = r.keyboard.time;
            in.ki.dwExtraInfo = r.keyboard.extraInfo;
        }
    }
    // This returns how many events the system accepted, which can be fewer than were sent.
    return ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

Point Win32Platform::CursorPos() {
    POINT p{};
    // If the call fails, the point stays at (0,0).
    GetCursorPos(&p);
    return {p.x, p.y};
}

void Win32Platform::SetCursorPos(Point screen) {
    ::SetCursorPos(screen.x, screen.y);
}

int16_t Win32Platform::AsyncKeyState(int virtualKey) {
    // The high bit is set while the key is down.
    return GetAsyncKeyState(virtualKey);
}

bool Win32Platform::ButtonsSwapped() {
    return GetSystemMetrics(SM_SWAPBUTTON) != 0;
}

Size Win32Platform::ScreenSize() {
    // This is the primary monitor only, not the whole virtual desktop.
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

Size Win32Platform::ScreenDensity() {
    return PrimaryMonitorDpi();
}

uint32_t Win32Platform::TickCount() {
    // The count wraps to zero after about 49.7 days.
    return GetTickCount();
}

void Win32Platform::Sleep(uint32_t ms) {
    ::Sleep(ms);
}
