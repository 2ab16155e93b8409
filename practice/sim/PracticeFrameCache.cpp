#include "PracticeFrameCache.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "PracticeRenderer.h"

PracticeFrameCache::PracticeFrameCache(SimDesktop& desktop, PracticeWindow& window) : m_window(window) {
    m_base = desktop.RenderWindow(window.Handle());
    desktop.SetPixels(window.Handle(), [this](Bitmap& canvas) { Paint(canvas); });
}

std::vector<int> PracticeFrameCache::Key() const {
    const practice::PracticeGame& g = m_window.Game();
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

void PracticeFrameCache::Paint(Bitmap& canvas) {
    // A resized window has chrome of another size: drawn again once, as the window draws itself.
    if (canvas.Width() != m_base.Width() || canvas.Height() != m_base.Height()) {
        m_base = Bitmap(canvas.Width(), canvas.Height(), 32);
        m_window.Paint(m_base);
    }
    std::vector<int> key = Key();
    if (key.empty() || key != m_key || m_frame.Width() != canvas.Width() || m_frame.Height() != canvas.Height()) {
        m_frame = m_base;
        const Point o = m_window.GameOrigin();
        practice::PracticeRenderer::Render(
            m_window.Game(), {m_frame.Data(), m_frame.Width(), m_frame.Height(), m_frame.Width(), o.x, o.y});
        m_key = std::move(key);
    }
    std::copy(m_frame.Data(), m_frame.Data() + static_cast<std::size_t>(m_frame.Width()) * m_frame.Height(),
              canvas.Data());
}
