#pragma once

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
    ~PracticeFrameCache() = default;
    PracticeFrameCache(const PracticeFrameCache&) = delete;
    PracticeFrameCache& operator=(const PracticeFrameCache&) = delete;

private:
    // Everything the renderer draws from, or empty when the frame is moving.
    std::vector<int> Key() const;
    void Paint(Bitmap& canvas);

    PracticeWindow& m_window;
    Bitmap m_base;
    Bitmap m_frame;
    std::vector<int> m_key;
};
