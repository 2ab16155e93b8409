#include "GameWindow.h"

#include <algorithm>

#include "PracticeLayout.h"
#include "PracticeRenderer.h"

namespace {

constexpr UINT_PTR kFrameTimer = 1;
// The shortest period the system offers; the game moves by the time that really passed.
constexpr UINT kFrameTimerMs = USER_TIMER_MINIMUM;
// A long stall (the window dragged, the machine suspended) moves the game on by one capped step only.
constexpr uint64_t kMaxStepMs = 100;
// The frame goes to the screen again this often even when it has not changed: a desktop that asks
// for no repaint when another window stops covering this one (Wine without a window manager) would
// otherwise keep the other window's pixels here.
constexpr uint64_t kRepaintMs = 500;
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

const wchar_t* ScreenName(practice::Screen screen) {
    switch (screen) {
        case practice::Screen::Play:
            return L"play";
        case practice::Screen::RoundOver:
            return L"roundover";
        case practice::Screen::Bonus:
            return L"bonus";
        case practice::Screen::Start:
            break;
    }
    return L"start";
}

}  // namespace

GameWindow::GameWindow(const practice::GameOptions& options)
    : m_game(options), m_frame(static_cast<std::size_t>(practice::kFrameWidth) * practice::kFrameHeight) {}

GameWindow::~GameWindow() {
    if (m_window) {
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
}

std::wstring GameWindow::TitleFor(const practice::PracticeGame& game) {
    const std::wstring dot = L" \u00B7 ";
    return L"Vexlo" + dot + L"score " + std::to_wstring(game.Score()) + dot + L"rounds " +
           std::to_wstring(game.Rounds()) + dot + L"shots " + std::to_wstring(game.Shots()) + dot + L"tokens " +
           std::to_wstring(game.Tokens()) + dot + L"screen " + ScreenName(game.GetScreen());
}

bool GameWindow::Create(HINSTANCE instance, int show) {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = &GameWindow::WindowProc;
    cls.hInstance = instance;
    cls.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    cls.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_CROSS));
    cls.lpszClassName = kClassName;
    if (!RegisterClassExW(&cls) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;

    RECT outer{0, 0, practice::kFrameWidth, practice::kFrameHeight};
    AdjustWindowRectEx(&outer, kStyle, FALSE, 0);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int x = work.left + std::max(0L, (work.right - work.left - width) / 2);
    const int y = work.top + std::max(0L, (work.bottom - work.top - height) / 2);

    m_title = TitleFor(m_game);
    m_window =
        CreateWindowExW(0, kClassName, m_title.c_str(), kStyle, x, y, width, height, nullptr, nullptr, instance, this);
    if (!m_window) return false;
    Refresh();
    m_lastTick = GetTickCount64();
    SetTimer(m_window, kFrameTimer, kFrameTimerMs, nullptr);
    ShowWindow(m_window, show);
    UpdateWindow(m_window);
    return true;
}

LRESULT CALLBACK GameWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<GameWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<GameWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self ? self->Handle(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT GameWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
            // The client area is the frame: client coordinates are frame coordinates.
            m_game.Click(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            m_dirty = true;
            Refresh();
            return 0;
        case WM_KEYDOWN:
            // Bit 30: the key was already down, a repeat.
            if (wParam == VK_SPACE && !(lParam & (1L << 30))) {
                m_game.KeyDown(practice::PracticeGame::kSpaceKey);
                m_dirty = true;
                Refresh();
            }
            return 0;
        case WM_TIMER:
            if (wParam == kFrameTimer) Tick();
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            Paint();
            return 0;
        case WM_DESTROY:
            KillTimer(m_window, kFrameTimer);
            SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
            m_window = nullptr;
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(m_window, message, wParam, lParam);
    }
}

bool GameWindow::Animating() const {
    return m_game.CurrentFlight().active || !m_game.Effects().empty();
}

void GameWindow::Tick() {
    const uint64_t now = GetTickCount64();
    const uint64_t step = std::min(now - m_lastTick, kMaxStepMs);
    m_lastTick = now;
    if (step == 0) return;
    // The last step of an animation changes the picture too, so look before and after.
    const bool before = Animating();
    m_game.Advance(static_cast<int>(step));
    if (before || Animating()) m_dirty = true;
    Refresh();
    if (now - m_lastPaint >= kRepaintMs) InvalidateRect(m_window, nullptr, FALSE);
}

void GameWindow::Refresh() {
    if (m_dirty) {
        practice::PracticeRenderer::Render(
            m_game, {m_frame.data(), practice::kFrameWidth, practice::kFrameHeight, practice::kFrameWidth, 0, 0});
        m_dirty = false;
        InvalidateRect(m_window, nullptr, FALSE);
    }
    std::wstring title = TitleFor(m_game);
    if (title != m_title) {
        m_title = std::move(title);
        SetWindowTextW(m_window, m_title.c_str());
    }
}

void GameWindow::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_window, &paint);
    // The frame's 0x00RRGGBB pixels are a 32-bit DIB's blue, green, red, unused bytes; a negative
    // height makes it top-down like the frame.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = practice::kFrameWidth;
    info.bmiHeader.biHeight = -practice::kFrameHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, practice::kFrameWidth, practice::kFrameHeight, 0, 0, 0, practice::kFrameHeight,
                      m_frame.data(), &info, DIB_RGB_COLORS);
    EndPaint(m_window, &paint);
    m_lastPaint = GetTickCount64();
}
