/*
 * Implements the desktop driver for the Win32 conformance tests. Windows of one registered class
 * each paint a seed-derived pattern and append the mouse and key messages they receive to a
 * per-window State. The State is owned by the m_windows map and reached from the window procedure
 * through GWLP_USERDATA, so it must outlive its window: Destroy erases it only after
 * DestroyWindow, and the destructor destroys every window before the map goes. Every wait runs
 * through Eventually, which pumps the calling thread's messages so painting and recording happen
 * while a test waits. The destructor undoes what a test may leave behind.
 */
#include "Win32Driver.h"

#include <windows.h>
#undef CreateWindow

#include <chrono>
#include <thread>
#include <string>
#include <utility>

#include "platform/win32/Win32Text.h"

// seed, size and pixels hold the pattern that WM_PAINT blits; received gathers input in arrival
// order until TakeInput empties it.
struct Win32Driver::State {
    int seed = 0;
    Size size;
    std::vector<uint32_t> pixels;
    std::vector<ReceivedInput> received;
};

namespace {

HWND ToHwnd(WindowHandle w) {
    return reinterpret_cast<HWND>(w);
}

constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;

// Client coordinates come packed in lParam as two signed 16-bit halves; the short casts keep a
// point left of or above the client area negative instead of near 65535. Control comes from the
// MK_CONTROL bit that mouse messages carry.
void Record(Win32Driver::State& state, ReceivedInput::Kind kind, int button, LPARAM lParam, WPARAM wParam) {
    ReceivedInput input;
    input.kind = kind;
    input.button = button;
    input.client = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    input.control = (wParam & MK_CONTROL) != 0;
    state.received.push_back(input);
}

LRESULT CALLBACK WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages sent during CreateWindowExW arrive before SetWindowLongPtrW stores the State, so a
    // null pointer falls through to default handling.
    auto* state = reinterpret_cast<Win32Driver::State*>(GetWindowLongPtrW(h, GWLP_USERDATA));
    if (!state) return DefWindowProcW(h, message, wParam, lParam);
    using Kind = ReceivedInput::Kind;
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(h, &paint);
            BITMAPINFO info{};
            info.bmiHeader.biSize = sizeof info.bmiHeader;
            info.bmiHeader.biWidth = state->size.width;
            // A negative height makes the bitmap top-down, so row 0 is the top row, matching how
            // CreateWindow fills pixels at index y * width + x.
            info.bmiHeader.biHeight = -state->size.height;
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            info.bmiHeader.biCompression = BI_RGB;
            SetDIBitsToDevice(dc, 0, 0, state->size.width, state->size.height, 0, 0, 0, state->size.height,
                              state->pixels.data(), &info, DIB_RGB_COLORS);
            EndPaint(h, &paint);
            return 0;
        }
        // Reporting the background as erased skips a fill that would flash over the pattern before
        // WM_PAINT.
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN:
            // Buttons are numbered 1 for left, 2 for middle and 3 for right.
            Record(*state, Kind::ButtonDown, 1, lParam, wParam);
            return 0;
        case WM_LBUTTONUP:
            Record(*state, Kind::ButtonUp, 1, lParam, wParam);
            return 0;
        case WM_MBUTTONDOWN:
            Record(*state, Kind::ButtonDown, 2, lParam, wParam);
            return 0;
        case WM_MBUTTONUP:
            Record(*state, Kind::ButtonUp, 2, lParam, wParam);
            return 0;
        case WM_RBUTTONDOWN:
            Record(*state, Kind::ButtonDown, 3, lParam, wParam);
            return 0;
        case WM_RBUTTONUP:
            Record(*state, Kind::ButtonUp, 3, lParam, wParam);
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP: {
            ReceivedInput input;
            input.kind = message == WM_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
            input.virtualKey = static_cast<int>(wParam);
            // Key messages carry no modifier bits, so Control comes from the thread's key state as
            // of this message; the value is negative while the key is held.
            input.control = GetKeyState(VK_CONTROL) < 0;
            state->received.push_back(input);
            return 0;
        }
        default:
            return DefWindowProcW(h, message, wParam, lParam);
    }
}

std::unique_ptr<Platform> MakePlatform() {
    std::unique_ptr<Platform> platform = CreatePlatform("win32");
    // A Unicode class, so that titles outside the system's code page stay whole.
    const std::wstring className = Widen(kTestWindowClass);
    WNDCLASSW cls{};
    cls.lpfnWndProc = &WindowProc;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    cls.lpszClassName = className.c_str();
    RegisterClassW(&cls);  // fails harmlessly when a previous driver registered it
    return platform;
}

}  // namespace

Win32Driver::Win32Driver() : m_platform(MakePlatform()) {}

Win32Driver::~Win32Driver() {
    // Nothing a failed test left behind may reach the next one: held buttons and keys, a swapped
    // mouse, windows.
    using namespace InputFlags;
    // Each mouse button is paired with the flag that releases it; a button whose async state has
    // the high bit set gets its up event injected.
    const std::pair<int, uint32_t> held[] = {{VirtualKey::kLeftButton, kMouseLeftUp},
                                             {VirtualKey::kRightButton, kMouseRightUp},
                                             {VirtualKey::kMiddleButton, kMouseMiddleUp}};
    for (const auto& [key, up] : held) {
        if (m_platform->AsyncKeyState(key) & 0x8000) m_platform->SendInput({InputRecord::Mouse(up)});
    }
    if (m_platform->AsyncKeyState(VirtualKey::kControl) & 0x8000) {
        m_platform->SendInput({InputRecord::Key(VirtualKey::kControl, kKeyUp)});
    }
    // Restores the setting read at the first swap, so any number of SetButtonsSwapped calls end
    // where the desktop began.
    if (m_swapChanged) SwapMouseButton(m_swapWas);
    // Windows are destroyed while their States are still in the map; the pump then delivers what
    // is left in the queue before the States go with the map.
    for (auto& [w, state] : m_windows) DestroyWindow(ToHwnd(w));
    Pump();
}

void Win32Driver::Pump() {
    MSG message;
    // Drains the calling thread's queue without blocking and returns as soon as it is empty.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

std::string Win32Driver::Lacks(DesktopGap gap) const {
    // Wine leaves focus and restacking to the X window manager, of which the tests' display has
    // none, and hands injected buttons on unswapped; Windows itself does both.
    static const bool wine = GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
    if (!wine) return {};
    switch (gap) {
        case DesktopGap::ForegroundPassesOnWhenAWindowGoes:
            return "Wine without a window manager passes no foreground on and repaints nothing uncovered";
        case DesktopGap::SwapAppliedToInjectedButtons:
            return "Wine does not swap injected buttons";
        // Window lists, the foreground, placing windows and the button setting are all Win32's own.
        case DesktopGap::WindowList:
        case DesktopGap::PlacingWindows:
        case DesktopGap::Foreground:
        case DesktopGap::ButtonSwapSetting:
            break;
    }
    return {};
}

// Polls every 5 ms for up to 5 s and pumps before each check, because the condition often waits on
// this thread's own windows. A last pump and check after the deadline covers a condition that came
// true during the final sleep.
bool Win32Driver::Eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        Pump();
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Pump();
    return condition();
}

WindowHandle Win32Driver::CreateWindow(const TestWindowSpec& spec) {
    auto state = std::make_unique<State>();
    state->seed = spec.seed;
    state->size = spec.size;
    // The size_t cast keeps width * height from overflowing int.
    state->pixels.resize(static_cast<size_t>(spec.size.width) * spec.size.height);
    for (int y = 0; y < spec.size.height; ++y) {
        for (int x = 0; x < spec.size.width; ++x) {
            state->pixels[static_cast<size_t>(y) * spec.size.width + x] = PatternPixel(spec.seed, x, y);
        }
    }
    // The spec gives the client rectangle; AdjustWindowRectEx widens it to the outer frame for
    // this style, so the client area comes out at spec.size.
    RECT outer{spec.origin.x, spec.origin.y, spec.origin.x + spec.size.width, spec.origin.y + spec.size.height};
    AdjustWindowRectEx(&outer, kStyle, FALSE, 0);
    HWND h = CreateWindowExW(0, Widen(kTestWindowClass).c_str(), Widen(spec.title).c_str(), kStyle, outer.left,
                             outer.top, outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    // The State is freed with its unique_ptr and nothing is stored.
    if (!h) return 0;
    SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state.get()));
    const auto handle = reinterpret_cast<WindowHandle>(h);
    m_windows[handle] = std::move(state);
    ShowWindow(h, SW_SHOW);
    SetForegroundWindow(h);
    UpdateWindow(h);
    // The result is ignored: a window that does not become visible and foreground within 5 s is
    // still returned.
    Eventually([&] { return IsWindowVisible(h) && GetForegroundWindow() == h; });
    // Placed again by the measured client offset, since the frame the system drew may differ from
    // the one AdjustWindowRectEx predicted.
    Move(handle, spec.origin);
    return handle;
}

Point Win32Driver::ClientOrigin(WindowHandle w) {
    POINT p{0, 0};
    ClientToScreen(ToHwnd(w), &p);
    return {p.x, p.y};
}

void Win32Driver::Move(WindowHandle w, Point origin) {
    // The frame's own size is whatever the system makes it: move by the client area's offset.
    const Point now = ClientOrigin(w);
    RECT outer{};
    GetWindowRect(ToHwnd(w), &outer);
    // Example: the frame is at (100, 100), the client is now at (108, 131) and (300, 200) is
    // asked. The frame then goes to 100 + 300 - 108 = 292 and 100 + 200 - 131 = 169, keeping the 8
    // and 31 pixel offset.
    SetWindowPos(ToHwnd(w), nullptr, outer.left + origin.x - now.x, outer.top + origin.y - now.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Eventually([&] { return ClientOrigin(w) == origin; });
    // Repaints the window and its children at once, so a capture taken right after Move sees the
    // pattern at its new place.
    RedrawWindow(ToHwnd(w), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
}

void Win32Driver::Minimise(WindowHandle w) {
    ShowWindow(ToHwnd(w), SW_MINIMIZE);
    Eventually([&] { return IsIconic(ToHwnd(w)) != 0; });
}

void Win32Driver::Hide(WindowHandle w) {
    ShowWindow(ToHwnd(w), SW_HIDE);
    Eventually([&] { return !IsWindowVisible(ToHwnd(w)); });
}

void Win32Driver::Destroy(WindowHandle w) {
    DestroyWindow(ToHwnd(w));
    // Erased only after DestroyWindow has delivered the destroy messages, while the State is still
    // alive.
    m_windows.erase(w);
    Pump();
}

void Win32Driver::SetButtonsSwapped(bool swapped) {
    // SwapMouseButton returns the setting before the call, and only the one seen at the first call
    // is kept.
    const bool was = SwapMouseButton(swapped) != 0;
    if (!m_swapChanged) {
        m_swapChanged = true;
        m_swapWas = was;
    }
}

std::vector<ReceivedInput> Win32Driver::TakeInput(WindowHandle w, std::size_t expected) {
    auto found = m_windows.find(w);
    // An unknown or destroyed window yields no input and no wait.
    if (found == m_windows.end()) return {};
    State& state = *found->second;
    Eventually([&] { return state.received.size() >= expected; });
    // Hands over all input received and leaves an empty list, so the next call sees only newer
    // input; more than expected may come back.
    return std::exchange(state.received, {});
}
