#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "PracticeWindow.h"
#include "platform/Bitmap.h"
#include "platform/sim/SimDesktop.h"

// Draws the practice window's frames once per visible state of the game instead of once per
// capture, so that long stretches of play on virtual time stay fast. The picture is the window's
// own: its browser chrome as first drawn, with the renderer's frame over it. Frames with a piece
// in flight or an effect running are always drawn anew.
class PracticeFrameCache {
public:
    PracticeFrameCache(SimDesktop& desktop, PracticeWindow& window);
    ~PracticeFrameCache();
    PracticeFrameCache(const PracticeFrameCache&) = delete;
    PracticeFrameCache& operator=(const PracticeFrameCache&) = delete;

    // Shows the game as it was lagMs ago, in frames taken every frameMs of the clock, as a slow
    // desktop's compositor delivers them; input still reaches the game of now. 0 shows the present.
    void SetDelay(uint32_t lagMs, uint32_t frameMs);

private:
    // Everything the renderer draws from, or empty when the frame is moving.
    std::vector<int> Key() const;
    // Brings m_frame up to the game's present state at the given size.
    void Update(int width, int height);
    void Paint(Bitmap& canvas);
    void OnTime(uint64_t now);

    SimDesktop& m_desktop;
    PracticeWindow& m_window;
    Bitmap m_base;
    Bitmap m_frame;
    std::vector<int> m_key;
    uint32_t m_lagMs = 0;
    uint32_t m_frameMs = 0;
    int m_timeListener = -1;
    // Frames taken, oldest first; the first is the one shown.
    std::deque<std::pair<uint64_t, Bitmap>> m_late;
};
