// The C interface the page's script calls. One game per page; every call before vexlo_create is a
// no-op returning 0.
#include <cstdint>
#include <memory>

#include "WebGame.h"

#if defined(__wasm__)
#define VEXLO_EXPORT(name) extern "C" __attribute__((export_name(name)))
#else
#define VEXLO_EXPORT(name) extern "C"
#endif

namespace {

std::unique_ptr<WebGame>& Current() {
    static std::unique_ptr<WebGame> game;
    return game;
}

}  // namespace

// counterFace: 0 score, 1 tokens; skin: 0 marker, 1 fallback; shotsPerDrop: 1..99, else the default.
VEXLO_EXPORT("vexlo_create") int vexlo_create(uint32_t seed, int counterFace, int skin, int shotsPerDrop) {
    Current() = std::make_unique<WebGame>(WebGame::MakeOptions(seed, counterFace, skin, shotsPerDrop));
    return 1;
}

VEXLO_EXPORT("vexlo_width") int vexlo_width() {
    return practice::kFrameWidth;
}

VEXLO_EXPORT("vexlo_height") int vexlo_height() {
    return practice::kFrameHeight;
}

VEXLO_EXPORT("vexlo_click") void vexlo_click(int x, int y) {
    if (Current()) Current()->Click(x, y);
}

VEXLO_EXPORT("vexlo_key") void vexlo_key(int virtualKey) {
    if (Current()) Current()->Key(virtualKey);
}

VEXLO_EXPORT("vexlo_advance") void vexlo_advance(int milliseconds) {
    if (Current()) Current()->Advance(milliseconds);
}

VEXLO_EXPORT("vexlo_needs_render") int vexlo_needs_render() {
    return Current() && Current()->NeedsRender() ? 1 : 0;
}

// Address of width x height x 4 bytes of RGBA in the module's memory; 0 before vexlo_create.
VEXLO_EXPORT("vexlo_render") const uint8_t* vexlo_render() {
    return Current() ? Current()->RenderRgba() : nullptr;
}

VEXLO_EXPORT("vexlo_score") int vexlo_score() {
    return Current() ? Current()->Game().Score() : 0;
}

VEXLO_EXPORT("vexlo_rounds") int vexlo_rounds() {
    return Current() ? Current()->Game().Rounds() : 0;
}

VEXLO_EXPORT("vexlo_shots") int vexlo_shots() {
    return Current() ? Current()->Game().Shots() : 0;
}

VEXLO_EXPORT("vexlo_tokens") int vexlo_tokens() {
    return Current() ? Current()->Game().Tokens() : 0;
}

// 0 start, 1 play, 2 round over, 3 bonus.
VEXLO_EXPORT("vexlo_screen") int vexlo_screen() {
    return Current() ? static_cast<int>(Current()->Game().GetScreen()) : 0;
}
