#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PracticeGame.h"

// The practice game in a top-level window whose client area is the game's frame, drawn 1:1. The
// primary button and the space bar drive the game, the system clock moves it, and the title carries
// its state as the browser page's does:
//   "Vexlo · score S · rounds R · shots N · tokens T · screen start|play|roundover|bonus"
class GameWindow {
public:
    static constexpr const wchar_t* kClassName = L"VexloPractice";

    explicit GameWindow(const practice::GameOptions& options);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Registers the class and opens the window, centred on the primary screen's work area. False
    // (with nothing shown) when the system refuses.
    bool Create(HINSTANCE instance, int show);
    HWND Handle() const { return m_window; }

    // The title text for a game's state.
    static std::wstring TitleFor(const practice::PracticeGame& game);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    bool Animating() const;
    void Tick();
    void Refresh();
    void Paint();

    practice::PracticeGame m_game;
    HWND m_window = nullptr;
    std::vector<uint32_t> m_frame;
    std::wstring m_title;
    bool m_dirty = true;
    uint64_t m_lastTick = 0;
    uint64_t m_lastPaint = 0;
};
