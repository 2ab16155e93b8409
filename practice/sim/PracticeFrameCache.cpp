/*
 * Caches the practice window's composed picture so that a capture re-runs the renderer only when
 * the game's visible state changes, and can replay that picture with a delay. The constructor
 * keeps the window's own drawing as m_base and then routes the window's pixel callback to Paint.
 * Update copies m_base into m_frame and renders the game over it whenever Key changes. With a
 * delay set, OnTime stores a timestamped copy of m_frame every frameMs, and Paint shows the oldest
 * one kept.
 */
#include "PracticeFrameCache.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "PracticeRenderer.h"

PracticeFrameCache::PracticeFrameCache(SimDesktop& desktop, PracticeWindow& window)
    : m_desktop(desktop), m_window(window) {
    // m_base must be taken before SetPixels replaces the window's callback, so that it holds the
    // window's own drawing rather than this cache's output.
    m_base = desktop.RenderWindow(window.Handle());
    desktop.SetPixels(window.Handle(), [this](Bitmap& canvas) { Paint(canvas); });
}

PracticeFrameCache::~PracticeFrameCache() {
    if (m_timeListener >= 0) {
        m_desktop.RemoveTimeListener(m_timeListener);
    }
}

void PracticeFrameCache::SetDelay(uint32_t lagMs, uint32_t frameMs) {
    m_lagMs = lagMs;
    m_frameMs = frameMs;
    m_late.clear();
    if (m_timeListener >= 0) {
        m_desktop.RemoveTimeListener(m_timeListener);
        m_timeListener = -1;
    }
    if (lagMs == 0) {
        return;
    }
    // The game's own listener came first, so each frame shows the game after its advance.
    m_timeListener = m_desktop.AddTimeListener([this](uint64_t now) { OnTime(now); });
    // Taking a frame at once means Paint never finds m_late empty while a delay is set, since
    // OnTime always keeps at least one frame.
    OnTime(m_desktop.Now());
}

void PracticeFrameCache::OnTime(uint64_t now) {
    if (m_late.empty() || now >= m_late.back().first + m_frameMs) {
        Update(m_base.Width(), m_base.Height());
        m_late.emplace_back(now, m_frame);
    }
    // Keep the newest frame old enough to show and everything after it.
    while (m_late.size() >= 2 && m_late[1].first + m_lagMs <= now) {
        m_late.pop_front();
    }
}

std::vector<int> PracticeFrameCache::Key() const {
    const practice::PracticeGame& g = m_window.Game();
    // A moving frame yields an empty key, and Update always redraws on an empty key.
    if (g.CurrentFlight().active || !g.Effects().empty()) {
        return {};
    }
    std::vector<int> key = {static_cast<int>(g.GetScreen()),
                            g.LauncherKind(),
                            g.NextKind(),
                            g.Score(),
                            g.RoundTokens(),
                            g.Tokens(),
                            g.Rounds(),
                            g.Shots(),
                            g.ShotsUntilDrop(),
                            g.BoardCleared() ? 1 : 0,
                            g.EvenRowsShifted() ? 1 : 0,
                            static_cast<int>(g.AimX() * 1e6f),
                            static_cast<int>(g.AimY() * 1e6f)};
    key.reserve(key.size() + practice::kRows * practice::kColumns);
    for (int row = 0; row < practice::kRows; ++row) {
        for (int column = 0; column < practice::kColumns; ++column) {
            key.push_back(g.Kind(row, column));
        }
    }
    return key;
}

void PracticeFrameCache::Update(int width, int height) {
    // A resized window has chrome of another size: drawn again once, as the window draws itself.
    if (width != m_base.Width() || height != m_base.Height()) {
        m_base = Bitmap(width, height, 32);
        m_window.Paint(m_base);
    }
    std::vector<int> key = Key();
    // Redraws when the frame is moving, when the state differs, or when the cached frame's size
    // does not match.
    if (key.empty() || key != m_key || m_frame.Width() != width || m_frame.Height() != height) {
        m_frame = m_base;
        const Point o = m_window.GameOrigin();
        practice::PracticeRenderer::Render(
            m_window.Game(), {m_frame.Data(), m_frame.Width(), m_frame.Height(), m_frame.Width(), o.x, o.y});
        m_key = std::move(key);
    }
}

void PracticeFrameCache::Paint(Bitmap& canvas) {
    const Bitmap* shown = &m_frame;
    if (m_late.empty()) {
        Update(canvas.Width(), canvas.Height());
    } else {
        shown = &m_late.front().second;
    }
    // A canvas of another size is left as it is for this paint.
    if (canvas.Width() == shown->Width() && canvas.Height() == shown->Height()) {
        std::copy(shown->Data(), shown->Data() + static_cast<std::size_t>(shown->Width()) * shown->Height(),
                  canvas.Data());
    }
}
