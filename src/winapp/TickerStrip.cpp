/*
 * Runs the news strip on a thread of its own. StartThread passes a heap TickerStrip to the thread,
 * and ThreadProc takes ownership of it, so the object is deleted when Run returns. Run fetches the
 * records, places a child window over the placeholder control, builds the first text and arms two
 * timers, then runs a message loop that handles the strip's timers and painting itself. Each
 * rebuild passes a growing counter to BuildTickerText; an empty result destroys the window, and
 * its WM_DESTROY posts the quit message that ends the loop.
 */
#include "winapp/TickerStrip.h"

bool TickerStrip::StartThread(std::shared_ptr<StatusBarTicker> ticker) {
    if (!ticker) return false;
    auto* strip = new TickerStrip(std::move(ticker));
    HANDLE thread = CreateThread(nullptr, 0, ThreadProc, strip, 0, nullptr);
    // If the thread could not be created, the strip was never handed over, so it is freed here;
    // after success the thread owns it.
    if (!thread) {
        delete strip;
        return false;
    }
    CloseHandle(thread);
    return true;
}

DWORD WINAPI TickerStrip::ThreadProc(LPVOID parameter) {
    if (!parameter) return 1;
    // The unique_ptr deletes the strip on every return path of Run.
    std::unique_ptr<TickerStrip> strip(static_cast<TickerStrip*>(parameter));
    return strip->Run();
}

DWORD TickerStrip::Run() {
    StatusBarTicker& ticker = *m_ticker;
    if (!ticker.FetchRecords(m_records)) return 1;
    HWND parent = reinterpret_cast<HWND>(ticker.m_hParent);
    HWND place = GetDlgItem(parent, ticker.m_nControlId);
    if (!place) {
        ticker.SetLastError(StatusBarTicker::kNoPlaceholder);
        return 1;
    }
    RECT rect{};
    if (!GetWindowRect(place, &rect)) {
        ticker.SetLastError(StatusBarTicker::kNoPlaceholderSize);
        return 1;
    }
    // GetWindowRect gives screen coordinates; mapping both corners into the parent's client
    // coordinates is needed to place a child window there.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);

    const uint32_t bg = ticker.m_crBackground;  // 0x00BBGGRR, as COLORREF
    WNDCLASSA wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    wc.hbrBackground = CreateSolidBrush(bg);
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc);
    // The window is created on this thread, so its messages reach the loop below.
    m_hStrip = CreateWindowExA(0, kClassName, "", WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!m_hStrip) {
        ticker.SetLastError(StatusBarTicker::kCreateFailed);
        return 1;
    }
    m_text.clear();
    m_nCounter = 0;
    m_scroll.Reset();
    ticker.BuildTickerText(m_records, 0, m_text);
    // When the first text is empty the strip stays hidden, and the first rebuild destroys it if
    // the text is still empty.
    if (!m_text.empty()) {
        ShowWindow(m_hStrip, SW_SHOW);
        UpdateWindow(m_hStrip);
        InvalidateRect(m_hStrip, nullptr, TRUE);
    }
    if (!SetTimer(m_hStrip, kScrollTimer, kScrollMs, nullptr) || !SetTimer(m_hStrip, kRebuildTimer, kRebuildMs, nullptr)) {
        return 1;
    }
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        // The strip's timers are handled here instead of being dispatched. The scroll timer only
        // invalidates the window, so each resulting WM_PAINT advances the scroll by one step.
        if (msg.message == WM_TIMER && msg.hwnd == m_hStrip) {
            if (msg.wParam == kScrollTimer) {
                InvalidateRect(m_hStrip, nullptr, TRUE);
            } else if (msg.wParam == kRebuildTimer) {
                m_text.clear();
                ticker.BuildTickerText(m_records, m_nCounter, m_text);
                // DestroyWindow leads to WM_DESTROY, whose PostQuitMessage makes GetMessageA
                // return 0 and ends the loop.
                if (m_text.empty()) DestroyWindow(m_hStrip);
                ++m_nCounter;
            }
            continue;
        }
        if (msg.message == WM_PAINT && msg.hwnd == m_hStrip) {
            Paint();
            continue;
        }
        DispatchMessageA(&msg);
    }
    // After the loop the window is normally already gone, so the timers are killed only if it
    // still exists.
    if (IsWindow(m_hStrip)) {
        KillTimer(m_hStrip, kScrollTimer);
        KillTimer(m_hStrip, kRebuildTimer);
    }
    return 0;
}

// The text is measured against the client width to learn how many characters fit, and
// TickerScroll::Step turns the length and that fit count into a start offset and a wrap flag. When
// it wraps, the separator and the whole text are appended, so the head follows the tail.
void TickerStrip::Paint() {
    const std::string text = m_text;
    RECT client{};
    GetClientRect(m_hStrip, &client);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hStrip, &ps);
    SetBkMode(dc, TRANSPARENT);
    INT fits = 0;
    SIZE extent{};
    GetTextExtentExPointA(dc, text.c_str(), static_cast<int>(text.size()), client.right, &fits, nullptr, &extent);
    const TickerScroll::Frame frame = m_scroll.Step(static_cast<int>(text.size()), fits);
    std::string shown = text.substr(static_cast<size_t>(frame.start));
    if (frame.wrap) shown += TickerScroll::kSeparator + text;
    SetTextColor(dc, m_ticker->m_crText);
    DrawTextA(dc, shown.c_str(), static_cast<int>(shown.size()), &client, DT_SINGLELINE | DT_VCENTER);
    EndPaint(m_hStrip, &ps);
}

// Only WM_DESTROY is handled; it ends this thread's message loop.
LRESULT CALLBACK TickerStrip::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}
