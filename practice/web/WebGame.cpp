/*
 * Wraps one practice game for the page. Input and Advance set a dirty flag when the picture may
 * have changed, so the page can check NeedsRender and render only then. RenderRgba draws the game
 * into 0x00RRGGBB pixels, repacks them as RGBA bytes and clears the flag.
 */
#include "WebGame.h"

#include "PracticeRenderer.h"

practice::GameOptions WebGame::MakeOptions(uint32_t seed, int counterFace, int skin, int shotsPerDrop) {
    practice::GameOptions options;
    options.seed = seed;
    if (counterFace == 1) options.counter = practice::CounterFace::Tokens;
    if (skin == 1) options.skin = practice::Skin::Fallback;
    // Any other value, such as 0 or 100, keeps the default in GameOptions; counterFace and skin
    // values other than 1 likewise keep theirs.
    if (shotsPerDrop >= 1 && shotsPerDrop <= 99) options.shotsPerDrop = shotsPerDrop;
    return options;
}

WebGame::WebGame(const practice::GameOptions& options)
    : m_game(options),
      m_frame(static_cast<std::size_t>(practice::kFrameWidth) * practice::kFrameHeight),
      m_rgba(m_frame.size() * 4) {}

void WebGame::Click(int x, int y) {
    m_game.Click(x, y);
    m_dirty = true;
}

void WebGame::Key(int virtualKey) {
    m_game.KeyDown(virtualKey);
    m_dirty = true;
}

bool WebGame::Animating() const {
    return m_game.CurrentFlight().active || !m_game.Effects().empty();
}

void WebGame::Advance(int milliseconds) {
    // The last step of an animation changes the picture too, so look before and after.
    const bool before = Animating();
    m_game.Advance(milliseconds);
    // A flight that lands within this step has before true and after false, and still marks the
    // frame dirty.
    if (before || Animating()) m_dirty = true;
}

const uint8_t* WebGame::RenderRgba() {
    practice::PracticeRenderer::Render(
        m_game, {m_frame.data(), practice::kFrameWidth, practice::kFrameHeight, practice::kFrameWidth, 0, 0});
    uint8_t* out = m_rgba.data();
    // A pixel 0x00336699 becomes the bytes 0x33, 0x66, 0x99 and 255.
    for (uint32_t pixel : m_frame) {
        *out++ = static_cast<uint8_t>(pixel >> 16);
        *out++ = static_cast<uint8_t>(pixel >> 8);
        *out++ = static_cast<uint8_t>(pixel);
        *out++ = 255;
    }
    m_dirty = false;
    return m_rgba.data();
}
