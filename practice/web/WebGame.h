#pragma once

#include <cstdint>
#include <vector>

#include "PracticeGame.h"

// The practice game as the browser page drives it: one game, its frame as RGBA bytes for a canvas
// ImageData, and whether the next animation frame needs a fresh render.
class WebGame {
public:
    // Options as the page reads them from its address; out-of-range values fall back to defaults.
    static practice::GameOptions MakeOptions(uint32_t seed, int counterFace, int skin, int shotsPerDrop);

    explicit WebGame(const practice::GameOptions& options);

    void Click(int x, int y);
    void Key(int virtualKey);
    void Advance(int milliseconds);

    // True when the picture has changed since the last RenderRgba.
    bool NeedsRender() const { return m_dirty; }
    // kFrameWidth x kFrameHeight pixels, 4 bytes each in the order red, green, blue, alpha (255),
    // top row first: the layout of ImageData. Valid until the next call.
    const uint8_t* RenderRgba();

    const practice::PracticeGame& Game() const { return m_game; }

private:
    bool Animating() const;

    practice::PracticeGame m_game;
    std::vector<uint32_t> m_frame;
    std::vector<uint8_t> m_rgba;
    bool m_dirty = true;
};
