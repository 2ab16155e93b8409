#pragma once

#include <cstdint>

#include "PracticeGame.h"
#include "platform/sim/SimDesktop.h"

// The practice game shown in a browser-like top-level window of the simulated desktop: a tab strip
// and address bar above a page with the game frame centred in it. Its pixels are the renderer's
// frames, the primary button and keys reaching the window drive the game, and the desktop's
// virtual clock is the game's clock.
class PracticeWindow {
public:
    static constexpr int kTabStripHeight = 34;
    static constexpr int kToolbarHeight = 38;
    static constexpr int kChromeHeight = kTabStripHeight + kToolbarHeight;
    static constexpr int kPageMargin = 8;
    static constexpr const char* kClassName = "Chrome_WidgetWin_1";
    static constexpr const char* kTitle = "Vexlo - Kelu Games - Chromium";

    // Opens the window with its outer rectangle at rect (default: the game centred on a 1920 x 1080
    // screen, with room for the browser's frame).
    PracticeWindow(SimDesktop& desktop, const practice::GameOptions& options = {}, ::Rect rect = DefaultRect());
    ~PracticeWindow();
    PracticeWindow(const PracticeWindow&) = delete;
    PracticeWindow& operator=(const PracticeWindow&) = delete;

    static ::Rect DefaultRect() { return {260, 0, 1660, 1040}; }

    WindowHandle Handle() const { return m_window; }
    practice::PracticeGame& Game() { return m_game; }
    const practice::PracticeGame& Game() const { return m_game; }

    // Top-left of the game frame in window coordinates for the window's current size.
    Point GameOrigin() const;
    // The game-area anchor in window coordinates.
    Point AnchorInWindow() const;
    // Draws the whole window, browser chrome and game, at the canvas's size.
    void Paint(Bitmap& canvas) const;

private:
    void OnInput(const SimInputEvent& event);
    void OnTime(uint64_t now);

    SimDesktop& m_desktop;
    practice::PracticeGame m_game;
    WindowHandle m_window = 0;
    int m_timeListener = 0;
    uint64_t m_lastTick = 0;
};
