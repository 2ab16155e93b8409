#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/TickerScroll.h"
#include "ticker/StatusBarTicker.h"
#include "ticker/TickerRecord.h"

// The news strip: a child window of class "MyStatusBarClass" over the main window's placeholder
// 1010, owned by a thread of its own that downloads and parses the news file, scrolls the text one
// character every 150 ms (timer 1), rebuilds it every second (timer 2) and ends at the first
// empty rebuild. The strip is painted by the thread's message loop.
class TickerStrip {
public:
    static constexpr const char* kClassName = "MyStatusBarClass";
    static constexpr UINT kScrollTimer = 1;
    static constexpr UINT kRebuildTimer = 2;
    static constexpr UINT kScrollMs = 150;
    static constexpr UINT kRebuildMs = 1000;

    // CreateThread, handle closed at once; the thread is never waited for.
    static bool StartThread(std::shared_ptr<StatusBarTicker> ticker);

private:
    explicit TickerStrip(std::shared_ptr<StatusBarTicker> ticker) : m_ticker(std::move(ticker)) {}
    static DWORD WINAPI ThreadProc(LPVOID parameter);
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    DWORD Run();
    void Paint();

    std::shared_ptr<StatusBarTicker> m_ticker;
    std::vector<TickerRecord> m_records;
    HWND m_hStrip = nullptr;
    std::string m_text;
    int m_nCounter = 0;
    TickerScroll m_scroll;
};

inline bool StartTickerStrip(std::shared_ptr<StatusBarTicker> ticker) {
    return TickerStrip::StartThread(std::move(ticker));
}
