/*
 * Simulates a browser window that hosts the practice game on a SimDesktop. The constructor creates
 * the window with Paint as its pixel callback and hooks input and clock listeners. Paint draws
 * simple tab and toolbar chrome and a page background, then the game frame at GameOrigin. Clicks
 * below the chrome are translated into frame coordinates for the game, key presses pass straight
 * through, and each clock tick advances the game by the elapsed time.
 */
#include "PracticeWindow.h"

#include <algorithm>
#include <string_view>

#include "PracticeArt.h"
#include "PracticeRenderer.h"

namespace {

void FillRect(Bitmap& c, int x1, int y1, int x2, int y2, uint32_t colour) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, c.Width() - 1);
    y2 = std::min(y2, c.Height() - 1);
    // Bounds are clamped to the bitmap, and the end pointer never falls before the start, so a
    // rect clipped to nothing in x fills nothing.
    for (int y = y1; y <= y2; ++y) std::fill(c.Row(y) + x1, c.Row(y) + std::max(x1, x2 + 1), colour);
}

// Uses the same 5x7 font at scale 1, 6 px per character, written opaquely through SetPixel.
void Text(Bitmap& c, int x, int y, std::string_view text, uint32_t colour) {
    for (char ch : text) {
        const uint8_t* rows = practice::LetterRows(ch);
        for (int r = 0; r < 7; ++r)
            for (int k = 0; k < 5; ++k)
                if (rows[r] >> (4 - k) & 1) c.SetPixel(x + k, y + r, colour);
        x += 6;
    }
}

}  // namespace

PracticeWindow::PracticeWindow(SimDesktop& desktop, const practice::GameOptions& options, ::Rect rect)
    : m_desktop(desktop), m_game(options), m_lastTick(desktop.Now()) {
    SimWindowSpec spec;
    spec.title = kTitle;
    spec.className = kClassName;
    spec.rect = rect;
    spec.pixels = [this](Bitmap& canvas) { Paint(canvas); };
    m_window = m_desktop.CreateWindow(std::move(spec));
    m_desktop.SetInputListener(m_window, [this](const SimInputEvent& e) { OnInput(e); });
    m_timeListener = m_desktop.AddTimeListener([this](uint64_t now) { OnTime(now); });
}

PracticeWindow::~PracticeWindow() {
    m_desktop.RemoveTimeListener(m_timeListener);
    // The input listener is cleared before the window is destroyed, and only while the desktop
    // still has the window.
    if (m_desktop.IsWindow(m_window)) {
        m_desktop.SetInputListener(m_window, {});
        m_desktop.DestroyWindow(m_window);
    }
}

Point PracticeWindow::GameOrigin() const {
    ::Rect r;
    // Without a window rect the frame sits at x = 0. Otherwise it is centred horizontally in the
    // window (negative when the window is narrower), and it always sits below the chrome plus the
    // page margin.
    if (!m_desktop.IsWindow(m_window) || !m_desktop.WindowRect(m_window, r)) return {0, kChromeHeight + kPageMargin};
    return {(r.Width() - practice::kFrameWidth) / 2, kChromeHeight + kPageMargin};
}

Point PracticeWindow::AnchorInWindow() const {
    const Point o = GameOrigin();
    return {o.x + practice::kAnchorX, o.y + practice::kAnchorY};
}

void PracticeWindow::Paint(Bitmap& canvas) const {
    const int w = canvas.Width(), h = canvas.Height();
    // Tab strip with one tab, then the toolbar with the address box, then the page.
    FillRect(canvas, 0, 0, w - 1, kTabStripHeight - 1, 0x202124);
    FillRect(canvas, 8, 6, std::min(w - 1, 248), kTabStripHeight - 1, 0x35363A);
    Text(canvas, 20, 14, "VEXLO - KELU GAMES", 0xE8EAED);
    FillRect(canvas, w - 30, 12, w - 20, 13, 0x9AA0A6);
    FillRect(canvas, 0, kTabStripHeight, w - 1, kChromeHeight - 1, 0x35363A);
    FillRect(canvas, 90, kTabStripHeight + 7, w - 60, kChromeHeight - 8, 0x202124);
    Text(canvas, 104, kTabStripHeight + 16, "GAMES.KELU.EXAMPLE/VEXLO/PRACTICE", 0xBDC1C6);
    for (int k = 0; k < 3; ++k)
        FillRect(canvas, 14 + k * 24, kTabStripHeight + 15, 26 + k * 24, kTabStripHeight + 22, 0x9AA0A6);
    FillRect(canvas, 0, kChromeHeight, w - 1, h - 1, 0x181A26);
    const Point o = GameOrigin();
    // The canvas width serves as the stride.
    practice::PracticeRenderer::Render(m_game, {canvas.Data(), w, h, w, o.x, o.y});
    // The page's own header and footer around the game.
    Text(canvas, std::max(8, o.x), kChromeHeight + practice::kFrameHeight + kPageMargin + 10,
         "KELU GAMES - FREE ONLINE GAMES", 0x8088A0);
}

void PracticeWindow::OnInput(const SimInputEvent& event) {
    const Point o = GameOrigin();
    switch (event.kind) {
        case SimInputEvent::Kind::ButtonDown:
            // Only primary clicks below the chrome reach the game, in frame coordinates; these can
            // fall outside the frame, for example in the side margins.
            if (event.button == SimButton::Primary && event.window.y >= kChromeHeight)
                m_game.Click(event.window.x - o.x, event.window.y - o.y);
            break;
        case SimInputEvent::Kind::KeyDown:
            m_game.KeyDown(event.virtualKey);
            break;
        default:
            break;
    }
}

void PracticeWindow::OnTime(uint64_t now) {
    // A clock that has not moved forward gives no advance. Longer gaps are fed in steps of at most
    // 60000 ms: 150000 ms becomes 60000, 60000 and 30000.
    uint64_t delta = now > m_lastTick ? now - m_lastTick : 0;
    m_lastTick = now;
    while (delta > 0) {
        const int step = static_cast<int>(std::min<uint64_t>(delta, 60000));
        m_game.Advance(step);
        delta -= static_cast<uint64_t>(step);
    }
}
