/*
 * Paints one whole game frame in software into a caller-owned 0x00RRGGBB buffer. A small Painter
 * wraps the Canvas, shifts frame coordinates by the canvas origin and clips each pixel, and offers
 * fills, gradients, anti-aliased shapes, a 5x7 bitmap font and ball sprites from Sprites.inc.
 * Render calls the file-local Draw helpers in a fixed back-to-front order: the static panels and
 * text, the stat numbers, the playfield, pieces and effects, the launcher deck, the marker, the
 * counter card and badge, and last the overlay for the current screen. Numbers go through
 * DrawNumber, which builds its own Painter from the same Canvas.
 */
#include "PracticeRenderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace practice {

namespace {

#include "Sprites.inc"

// Packs three channels into 0x00RRGGBB; each argument is expected in 0..255, since the shifts do
// not mask them.
constexpr uint32_t Rgb(int r, int g, int b) {
    return static_cast<uint32_t>(r << 16 | g << 8 | b);
}
constexpr uint32_t kDeck = 0x212121;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kCounterInk = Rgb(18, 72, 106);

int R(uint32_t c) {
    return static_cast<int>(c >> 16 & 0xFF);
}
int G(uint32_t c) {
    return static_cast<int>(c >> 8 & 0xFF);
}
int B(uint32_t c) {
    return static_cast<int>(c & 0xFF);
}

// Blends linearly per channel from a (t255 = 0) to b (t255 = 255), and the +127 rounds to nearest.
// Example: Mix(0x000000, 0xFFFFFF, 128) gives (255*128 + 127) / 255 = 128 in each channel.
uint32_t Mix(uint32_t a, uint32_t b, int t255) {
    auto ch = [&](int x, int y) { return (x * (255 - t255) + y * t255 + 127) / 255; };
    return Rgb(ch(R(a), R(b)), ch(G(a), G(b)), ch(B(a), B(b)));
}

// Every call takes frame coordinates, adds the canvas origin and clips pixel by pixel, so shapes
// may run off the buffer freely. The Canvas struct is copied, but its pixels pointer still refers
// to the caller's buffer.
class Painter {
public:
    explicit Painter(const Canvas& c) : m_c(c) {}

    // Writes one pixel opaquely. The top byte of colour is dropped, so sprite alpha never reaches
    // the buffer. Writes outside the canvas are ignored.
    void Put(int x, int y, uint32_t colour) const {
        x += m_c.originX;
        y += m_c.originY;
        if (x >= 0 && y >= 0 && x < m_c.width && y < m_c.height)
            m_c.pixels[static_cast<std::size_t>(y) * m_c.stride + x] = colour & 0xFFFFFF;
    }
    // Reads back with the same clipping. Outside the canvas it reports black, which Blend only
    // mixes for pixels whose Put is then discarded anyway.
    uint32_t Get(int x, int y) const {
        x += m_c.originX;
        y += m_c.originY;
        if (x >= 0 && y >= 0 && x < m_c.width && y < m_c.height)
            return m_c.pixels[static_cast<std::size_t>(y) * m_c.stride + x] & 0xFFFFFF;
        return 0;
    }
    // Alpha of 255 or more overwrites the pixel, 1..254 mixes with what is already there, and 0 or
    // less leaves it untouched.
    void Blend(int x, int y, uint32_t colour, int alpha) const {
        if (alpha >= 255)
            Put(x, y, colour);
        else if (alpha > 0)
            Put(x, y, Mix(Get(x, y), colour, alpha));
    }
    // Rect bounds are inclusive on both ends; a rect with x2 < x1 or y2 < y1 draws nothing.
    void Fill(const Rect& r, uint32_t colour) const {
        for (int y = r.y1; y <= r.y2; ++y)
            for (int x = r.x1; x <= r.x2; ++x) Put(x, y, colour);
    }
    void Shade(const Rect& r, uint32_t colour, int alpha) const {
        for (int y = r.y1; y <= r.y2; ++y)
            for (int x = r.x1; x <= r.x2; ++x) Blend(x, y, colour, alpha);
    }
    // The mix factor runs from 0 on y1 to 255 on y2. h is kept at least 1, so a one-row rect
    // divides safely and gets the top colour.
    void VGradient(const Rect& r, uint32_t top, uint32_t bottom) const {
        const int h = std::max(1, r.y2 - r.y1);
        for (int y = r.y1; y <= r.y2; ++y) {
            const uint32_t c = Mix(top, bottom, (y - r.y1) * 255 / h);
            for (int x = r.x1; x <= r.x2; ++x) Put(x, y, c);
        }
    }
    // Rounded rectangle with a vertical gradient and an anti-aliased rim.
    void RoundRect(const Rect& r, int radius, uint32_t top, uint32_t bottom, int alpha = 255) const {
        const int h = std::max(1, r.y2 - r.y1);
        for (int y = r.y1; y <= r.y2; ++y) {
            const uint32_t c = Mix(top, bottom, (y - r.y1) * 255 / h);
            for (int x = r.x1; x <= r.x2; ++x) {
                // dx and dy are how far the pixel lies outside the inner rectangle inset by radius
                // (zero inside it), and d is then the distance past the rounded edge. On a
                // straight side dx = radius and dy = 0 give d = 0 and cover 0.5, a half-blended
                // rim. At the very corner with radius 10, d = sqrt(200) - 10 ≈ 4.1, so the pixel
                // is left untouched.
                const int dx = std::max({r.x1 + radius - x, x - (r.x2 - radius), 0});
                const int dy = std::max({r.y1 + radius - y, y - (r.y2 - radius), 0});
                const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy)) - static_cast<float>(radius);
                const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                Blend(x, y, c, static_cast<int>(cover * static_cast<float>(alpha)));
            }
        }
    }
    // The box reaches one pixel beyond the radius so the soft rim fits. cover is 1 well inside,
    // 0.5 at exactly radius and 0 from radius + 0.5 outward, giving about one pixel of
    // anti-aliasing.
    void Disc(float cx, float cy, float radius, uint32_t colour, int alpha = 255) const {
        const int x1 = static_cast<int>(std::floor(cx - radius - 1)), x2 = static_cast<int>(std::ceil(cx + radius + 1));
        const int y1 = static_cast<int>(std::floor(cy - radius - 1)), y2 = static_cast<int>(std::ceil(cy + radius + 1));
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) {
                const float d = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy);
                const float cover = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
                Blend(x, y, colour, static_cast<int>(cover * static_cast<float>(alpha)));
            }
    }
    void Ring(float cx, float cy, float radius, float width, uint32_t colour, int alpha = 255) const {
        const int x1 = static_cast<int>(cx - radius - width - 1), x2 = static_cast<int>(cx + radius + width + 1);
        const int y1 = static_cast<int>(cy - radius - width - 1), y2 = static_cast<int>(cy + radius + width + 1);
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) {
                // d is the distance from the circle line itself. With width 2, cover = 1.5 - d:
                // opaque within 0.5 px of the line and gone by 1.5 px.
                const float d = std::fabs(std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy) - radius);
                const float cover = std::clamp(width / 2 + 0.5f - d, 0.0f, 1.0f);
                Blend(x, y, colour, static_cast<int>(cover * static_cast<float>(alpha)));
            }
    }
    // Copies a Picture opaquely with no blending, so its own background replaces whatever lies
    // underneath.
    void PictureAt(int left, int top, const Picture& p) const {
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) Put(left + x, top + y, p.At(x, y));
    }
    // Bit 4 of each row byte is the leftmost of the 5 columns, and each lit bit becomes a scale x
    // scale block. Each character advances 6*scale (5 columns plus a one-column gap). Returns the
    // x after the last character's gap.
    int Text(int x, int y, std::string_view text, int scale, uint32_t colour, int alpha = 255) const {
        for (char ch : text) {
            const uint8_t* rows = LetterRows(ch);
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (rows[row] >> (4 - col) & 1)
                        for (int sy = 0; sy < scale; ++sy)
                            for (int sx = 0; sx < scale; ++sx)
                                Blend(x + col * scale + sx, y + row * scale + sy, colour, alpha);
            x += 6 * scale;
        }
        return x;
    }
    // Gives the width without the trailing gap: "PLAY" at scale 4 is 4*24 - 4 = 92. Empty text
    // gives -scale.
    static int TextWidth(std::string_view text, int scale) { return static_cast<int>(text.size()) * 6 * scale - scale; }
    void ShadowText(int x, int y, std::string_view text, int scale, uint32_t colour) const {
        // The shadow goes first, offset by half the scale and at least one pixel, in black at
        // alpha 150; the text is then drawn over it.
        Text(x + std::max(1, scale / 2), y + std::max(1, scale / 2), text, scale, 0x000000, 150);
        Text(x, y, text, scale, colour);
    }
    void CentredText(int cx, int y, std::string_view text, int scale, uint32_t colour) const {
        // cx is the horizontal centre, while y stays the top of the glyphs.
        ShadowText(cx - TextWidth(text, scale) / 2, y, text, scale, colour);
    }
    // A ball sprite; scale 1 and full alpha draw the sprite pixel for pixel with its forged centre.
    void Ball(float fx, float fy, int kind, int variant, float scale = 1.0f, int alpha = 255) const {
        // Only kinds 1..9 have sprites; any other kind, including 0, draws nothing.
        if (kind < 1 || kind > 9) return;
        const uint32_t* base = kBallBase[kind - 1];
        const int half = kBallSize / 2;
        // Fast path: the sprite lands on the nearest whole pixel and each sprite pixel blends by
        // its own alpha byte. Then the 7x7 centre patch chosen by variant is written opaquely over
        // cx-3..cx+3.
        if (scale == 1.0f && alpha == 255) {
            const int cx = static_cast<int>(std::lround(fx)), cy = static_cast<int>(std::lround(fy));
            for (int y = 0; y < kBallSize; ++y)
                for (int x = 0; x < kBallSize; ++x) {
                    const uint32_t p = base[y * kBallSize + x];
                    Blend(cx - half + x, cy - half + y, p, static_cast<int>(p >> 24));
                }
            const uint32_t* patch = kBallPatch[kind - 1][variant % kBallVariants];
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 7; ++x) Put(cx - 3 + x, cy - 3 + y, patch[y * 7 + x]);
            return;
        }
        // Scaled or faded path: each destination pixel within reach of the centre maps back to the
        // nearest sprite pixel, and the sprite alpha is multiplied by alpha/255. The centre patch
        // is not drawn here, so variant has no effect. Example: alpha 128 turns a sprite pixel of
        // alpha 255 into 255*128/255 = 128.
        const float reach = (static_cast<float>(half) + 1.0f) * scale;
        for (int y = static_cast<int>(fy - reach); y <= static_cast<int>(fy + reach); ++y)
            for (int x = static_cast<int>(fx - reach); x <= static_cast<int>(fx + reach); ++x) {
                const int sx = static_cast<int>(std::lround((static_cast<float>(x) - fx) / scale)) + half;
                const int sy = static_cast<int>(std::lround((static_cast<float>(y) - fy) / scale)) + half;
                if (sx < 0 || sy < 0 || sx >= kBallSize || sy >= kBallSize) continue;
                const uint32_t p = base[sy * kBallSize + sx];
                Blend(x, y, p, static_cast<int>(p >> 24) * alpha / 255);
            }
    }

private:
    Canvas m_c;
};

// Integer bit-mixer: the same input always gives the same output, so the star field is identical
// on every frame.
uint32_t Hash(uint32_t v) {
    v ^= v >> 16;
    v *= 0x7FEB352Du;
    v ^= v >> 15;
    v *= 0x846CA68Bu;
    v ^= v >> 16;
    return v;
}

void DrawBackground(const Painter& p) {
    p.VGradient({0, 0, kFrameWidth - 1, kFrameHeight - 1}, Rgb(30, 24, 62), Rgb(10, 12, 28));
    // Draws 140 stars, each from one hash: x from the low bits, y from bit 12 upward, and
    // brightness 60..179 from the top byte.
    for (uint32_t k = 0; k < 140; ++k) {
        const uint32_t h = Hash(k * 7919u + 17u);
        const int x = static_cast<int>(h % kFrameWidth), y = static_cast<int>((h >> 12) % kFrameHeight);
        const int bright = 60 + static_cast<int>((h >> 24) % 120);
        p.Blend(x, y, Rgb(200, 210, 255), bright);
    }
    // Side columns.
    p.RoundRect({24, 17, 122, 440}, 10, Rgb(44, 36, 84), Rgb(26, 22, 54));
    p.RoundRect({470, 17, 990, 440}, 12, Rgb(44, 36, 84), Rgb(26, 22, 54));
}

void DrawLogo(const Painter& p, const PracticeGame& game) {
    const std::string_view title = "VEXLO";
    const int scale = 9;
    // The whole title is drawn once in black, 5 px right of and 6 px below the letters, as a
    // shadow. Then it is drawn letter by letter so each letter takes its own entry of kColours,
    // which has one colour per letter of title.
    const int x0 = 730 - Painter::TextWidth(title, scale) / 2;
    p.Text(x0 + 5, 44, title, scale, 0x000000, 140);
    for (std::size_t i = 0; i < title.size(); ++i) {
        static const uint32_t kColours[5] = {Rgb(255, 92, 110), Rgb(255, 196, 64), Rgb(92, 220, 120), Rgb(80, 170, 255),
                                             Rgb(200, 120, 255)};
        p.Text(x0 + static_cast<int>(i) * 6 * scale, 38, title.substr(i, 1), scale, kColours[i]);
    }
    p.CentredText(730, 112, "KELU GAMES  -  PRACTICE TABLE", 2, Rgb(190, 190, 230));

    p.ShadowText(500, 160, "ROUND", 2, Rgb(170, 170, 220));
    p.ShadowText(640, 160, "SHOTS", 2, Rgb(170, 170, 220));
    p.ShadowText(780, 160, "CEILING IN", 2, Rgb(170, 170, 220));
    p.ShadowText(500, 230, "SCORE", 2, Rgb(170, 170, 220));
    p.ShadowText(780, 230, "TOKENS", 2, Rgb(170, 170, 220));
    p.ShadowText(600, 297, "PIECES", 1, Rgb(170, 170, 220));
    // The legend row shows the nine piece kinds at 0.8 scale, 34 px apart, starting at x = 654.
    for (int kind = 1; kind <= 9; ++kind) p.Ball(static_cast<float>(620 + kind * 34), 300.0f, kind, 0, 0.8f);
    (void)game;
}

void DrawFooter(const Painter& p) {
    p.RoundRect({24, 580, 990, 860}, 12, Rgb(36, 30, 70), Rgb(20, 18, 44), 230);
    p.ShadowText(48, 604, "HOW TO PLAY", 3, Rgb(255, 206, 70));
    static const char* const kLines[] = {"CLICK ANYWHERE ON THE BOARD TO SHOOT THE PIECE IN THE LAUNCHER TOWARDS IT.",
                                         "SHOTS BOUNCE OFF THE SIDE WALLS. THREE OR MORE OF A COLOUR POP,",
                                         "AND EVERYTHING HANGING FROM THEM DROPS FOR DOUBLE POINTS.",
                                         "THE CEILING DROPS EVERY FEW SHOTS - THE TOP RAIL LAMPS COUNT DOWN.",
                                         "PRESS SPACE TO SWAP THE LAUNCHER PIECE WITH THE NEXT ONE.",
                                         "THE RAINBOW COMET BURNS STRAIGHT THROUGH EVERY PIECE IN ITS PATH.",
                                         "A PIECE BELOW THE RED LINE ENDS THE ROUND. CLEAR THE BOARD FOR A BONUS!"};
    // Lines are 28 px apart; at scale 2 a glyph is 14 px tall, leaving a 14 px gap between lines.
    int y = 650;
    for (const char* line : kLines) {
        p.Text(48, y, line, 2, Rgb(200, 200, 230));
        y += 28;
    }
    p.Text(24, 880, "VEXLO PRACTICE TABLE  -  KELU GAMES", 1, Rgb(120, 120, 160));
}

void DrawPlayfield(const Painter& p, const PracticeGame& game) {
    // The frame extends 4 px past the playfield on every side. The playfield gradient is then
    // drawn over its interior, so only a 4 px rim of the frame remains.
    const Rect frame{kPlayfield.x1 - 4, kPlayfield.y1 - 4, kPlayfield.x2 + 4, kPlayfield.y2 + 4};
    p.RoundRect(frame, 4, Rgb(150, 160, 200), Rgb(70, 76, 110));
    p.VGradient(kPlayfield, Rgb(22, 38, 78), Rgb(8, 14, 36));
    // A faint honeycomb of the grid's sockets.
    for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < kColumns; ++j)
            p.Ring(static_cast<float>(CellCentreX(i, j, game.EvenRowsShifted())), static_cast<float>(CellCentreY(i)),
                   12.0f, 1.0f, Rgb(60, 90, 150), 50);
    // Ceiling countdown lamps on the top rail.
    for (int k = 0; k < game.Options().shotsPerDrop; ++k) {
        // There is one lamp per shot of a drop cycle, 14 px apart. The first ShotsUntilDrop lamps
        // are lit, so the lit run shortens from the right as that count falls.
        const bool lit = k < game.ShotsUntilDrop();
        p.Disc(static_cast<float>(kPlayfield.x1 + 24 + k * 14), static_cast<float>(kPlayfield.y1 - 2), 2.5f,
               lit ? Rgb(120, 230, 255) : Rgb(50, 60, 90));
    }
    // The bottom line: a piece below it ends the round.
    for (int x = kPlayfield.x1; x <= kPlayfield.x2; ++x)
        if ((x / 6) % 2 == 0) p.Blend(x, kPlayfield.y2 - 2, Rgb(255, 80, 90), 150);
}

void DrawBoard(const Painter& p, const PracticeGame& game) {
    // Settled pieces are drawn first, then running effects, then the piece in flight, so the
    // moving piece ends up on top.
    for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < kColumns; ++j)
            if (game.Kind(i, j) != 0)
                p.Ball(static_cast<float>(CellCentreX(i, j, game.EvenRowsShifted())),
                       static_cast<float>(CellCentreY(i)), game.Kind(i, j), i * 5 + j * 3 + game.Kind(i, j));
    for (const Effect& e : game.Effects()) {
        const float age = static_cast<float>(e.ageMs);
        if (e.type == Effect::Type::Fall) {
            // Falling pieces drop by 0.0028*age² px (28 px after 100 ms) and fade as 1 - t²; at
            // half of kFallMs the alpha is about 191.
            const float t = age / static_cast<float>(PracticeGame::kFallMs);
            p.Ball(e.x + 0.5f, e.y + 0.0028f * age * age, e.kind, 0, 0.97f, static_cast<int>(255 * (1.0f - t * t)));
        } else {
            // Pops and blasts grow toward 1.5x while fading linearly from 220, with a ring
            // expanding from radius 10 toward 28. Blasts get a warm ring and pops a white one.
            const float t = age / static_cast<float>(PracticeGame::kPopMs);
            p.Ball(e.x, e.y, e.kind, 0, 1.0f + 0.5f * t, static_cast<int>(220 * (1.0f - t)));
            p.Ring(e.x, e.y, 10.0f + 18.0f * t, 2.0f, e.type == Effect::Type::Blast ? Rgb(255, 240, 160) : kWhite,
                   static_cast<int>(200 * (1.0f - t)));
        }
    }
    const Flight& f = game.CurrentFlight();
    if (f.active) p.Ball(f.x, f.y, f.kind, 0);
}

void DrawDeck(const Painter& p, const PracticeGame& game, bool showPieces) {
    // The deck runs from just under the playfield to below the anchor, with a light top row and a
    // dark bottom row as a bevel.
    const Rect deck{kPlayfield.x1 - 4, kPlayfield.y2 + 5, kAnchorX + 66, kAnchorY + 70};
    p.Fill(deck, kDeck);
    p.Fill({deck.x1, deck.y1, deck.x2, deck.y1}, Rgb(70, 70, 76));
    p.Fill({deck.x1, deck.y2, deck.x2, deck.y2}, Rgb(10, 10, 12));
    // Launcher.
    const float lx = static_cast<float>(kLauncherX), ly = static_cast<float>(kLauncherY);
    p.Ring(lx, ly, 20.0f, 4.0f, Rgb(110, 120, 150));
    p.Ring(lx, ly, 20.0f, 1.5f, Rgb(190, 200, 230), 160);
    const float ax = game.AimX(), ay = game.AimY();
    // Aim wedge: for k = 0..8, a cross-section sits at distance 25 + k along (ax, ay), with
    // half-width (9 - k)*0.6 (from 4.8 down to 0) along the perpendicular (-ay, ax), sampled every
    // half pixel. The result tapers to a point in the aim direction.
    for (int k = 0; k < 9; ++k) {
        const float d = 25.0f + static_cast<float>(k);
        const float w = static_cast<float>(9 - k) * 0.6f;
        for (float s = -w; s <= w; s += 0.5f)
            p.Blend(static_cast<int>(std::lround(lx + ax * d - ay * s)),
                    static_cast<int>(std::lround(ly + ay * d + ax * s)), Rgb(255, 240, 200), 220);
    }
    // Pieces show only on the play screen. The launcher's patch variant follows the shot count, so
    // it changes with each shot.
    if (showPieces) {
        p.Ball(lx, ly, game.LauncherKind(), static_cast<int>(game.Shots()));
        p.Ball(static_cast<float>(kAnchorX - 178), static_cast<float>(kAnchorY - 8), game.NextKind(), 0, 0.7f);
    }
    p.Text(kAnchorX - 192, kAnchorY + 12, "NEXT", 1, Rgb(150, 150, 160));
    p.Text(kPlayfield.x1 + 4, kAnchorY + 52, "CLICK TO SHOOT  -  SPACE TO SWAP", 1, Rgb(120, 120, 135));
}

void DrawMarker(const Painter& p, Skin skin) {
    // Skin::Marker uses a stored picture; any other skin draws an 18x18 grey block in its place.
    if (skin == Skin::Marker) {
        p.PictureAt(kAnchorX - 3, kAnchorY - 11, MarkerPicture(998));
    } else {
        // The plain grey emblem some portal skins show in place of the yellow marker.
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 18; ++x) {
                uint32_t c = Rgb(182, 194, 190);
                // Columns where x mod 5 is 2 or 3 form darker stripes, which lighten by 2 per
                // channel on each row down.
                if (x % 5 == 2 || x % 5 == 3) c = Rgb(120 + y * 2, 128 + y * 2, 126 + y * 2);
                p.Put(kAnchorX - 9 + x, kAnchorY - 9 + y, c);
            }
    }
    // The power lamp below the marker.
    p.Disc(static_cast<float>(kAnchorX + 25), static_cast<float>(kAnchorY + 20), 7.5f, Rgb(150, 80, 0));
    p.Disc(static_cast<float>(kAnchorX + 25), static_cast<float>(kAnchorY + 20), 6.0f, Rgb(255, 150, 0));
    p.Disc(static_cast<float>(kAnchorX + 23), static_cast<float>(kAnchorY + 18), 1.5f, Rgb(255, 230, 170));
}

void DrawCounterCard(const Painter& p, const Canvas& canvas, const PracticeGame& game) {
    // The caption and digit face follow the configured counter face. DrawNumber takes the raw
    // canvas because it builds its own Painter; the digits start 3 px in and end one row above the
    // counters rect's bottom.
    const bool tokens = game.Options().counter == CounterFace::Tokens;
    p.ShadowText(kCountersRect.x1 - 4, kCountersRect.y1 - 22, tokens ? "ROUND TOKENS" : "ROUND SCORE", 1,
                 Rgb(190, 190, 230));
    p.RoundRect({kCountersRect.x1 - 8, kCountersRect.y1 - 8, kCountersRect.x2 + 10, kCountersRect.y2 + 6}, 6, kWhite,
                kWhite);
    p.Fill(kCountersRect, kWhite);
    PracticeRenderer::DrawNumber(canvas, kCountersRect.x1 + 3, kCountersRect.y2 - 1, game.CounterValue(),
                                 tokens ? DigitFace::Tokens : DigitFace::ScoreSmall, kCounterInk);
}

void DrawStats(const Canvas& canvas, const PracticeGame& game) {
    const uint32_t gold = Rgb(255, 214, 90);
    // On every screen but RoundOver the round figure is Rounds() + 1; on RoundOver it is Rounds()
    // itself.
    PracticeRenderer::DrawNumber(canvas, 502, 196, game.Rounds() + (game.GetScreen() == Screen::RoundOver ? 0 : 1),
                                 DigitFace::Caption, gold);
    PracticeRenderer::DrawNumber(canvas, 642, 196, game.Shots(), DigitFace::Caption, gold);
    PracticeRenderer::DrawNumber(canvas, 782, 196, game.ShotsUntilDrop(), DigitFace::Caption, gold);
    PracticeRenderer::DrawNumber(canvas, 502, 274, game.Score(), DigitFace::ScoreLarge, kWhite);
    PracticeRenderer::DrawNumber(canvas, 782, 274, game.Tokens(), DigitFace::ScoreLarge, Rgb(255, 214, 90));
}

void DrawInPlayBadge(const Painter& p, bool active) {
    const Rect plate = kInPlayBadge;
    const Rect label = kInPlayLabel;
    // Inactive: a flat grey plate and label. Active: a purple plate with a lighter stripe on 2 of
    // every 9 diagonals, a light top edge, a small kind-4 ball, and a label whose colour steps up
    // every 3 or 4 rows.
    if (!active) {
        p.RoundRect(plate, 6, Rgb(60, 60, 70), Rgb(40, 40, 48));
        p.RoundRect(label, 3, Rgb(50, 50, 56), Rgb(50, 50, 56));
        return;
    }
    p.Fill(plate, Rgb(73, 54, 100));
    for (int y = plate.y1; y <= plate.y2; ++y)
        for (int x = plate.x1; x <= plate.x2; ++x)
            if (((x - plate.x1) + (y - plate.y1)) % 9 < 2) p.Put(x, y, Rgb(92, 76, 137));
    p.Fill({plate.x1, plate.y1, plate.x2, plate.y1}, Rgb(120, 100, 170));
    p.Ball(static_cast<float>(plate.x2 - 10), static_cast<float>(plate.y2 - 11), 4, 0, 0.45f);
    for (int y = label.y1; y <= label.y2; ++y)
        p.Fill({label.x1, y, label.x2, y},
               Rgb(31 + (y - label.y1) / 4, 54 + (y - label.y1) / 3, 67 + (y - label.y1) / 3));
    p.Text(label.x1 + 9, label.y1 + 3, "PLAY", 1, Rgb(170, 210, 220));
}

void Veil(const Painter& p) {
    // Darkens only the playfield, at alpha 170, so an overlay panel reads clearly over the board.
    p.Shade(kPlayfield, Rgb(6, 6, 20), 170);
}

void DrawStartScreen(const Painter& p, Skin skin) {
    Veil(p);
    const int cx = (kPlayfield.x1 + kPlayfield.x2) / 2;
    p.RoundRect({kPlayfield.x1 + 20, 90, kPlayfield.x2 - 20, 330}, 14, Rgb(60, 46, 110), Rgb(28, 22, 60), 235);
    p.CentredText(cx, 110, "WELCOME TO", 2, Rgb(200, 200, 240));
    p.CentredText(cx, 140, "VEXLO", 7, Rgb(255, 206, 70));
    p.CentredText(cx, 210, "AIM WITH THE MOUSE", 1, Rgb(220, 220, 240));
    p.CentredText(cx, 226, "MATCH THREE OR MORE TO POP", 1, Rgb(220, 220, 240));
    p.CentredText(cx, 242, "SPACE SWAPS THE NEXT PIECE", 1, Rgb(220, 220, 240));
    p.CentredText(cx, 258, "THE COMET BURNS A PATH UP", 1, Rgb(220, 220, 240));
    p.Ball(static_cast<float>(cx), 300.0f, 9, 0);
    p.Ball(static_cast<float>(cx - 40), 300.0f, 1, 0, 0.8f);
    p.Ball(static_cast<float>(cx + 40), 300.0f, 2, 0, 0.8f);

    const Rect b = kSideButton;
    // The Fallback skin gets a cyan button. Other skins get blue, whose lower colour is the body
    // mixed 80/255 toward black: Rgb(50, 67, 180) becomes Rgb(34, 46, 124).
    const bool cyan = skin == Skin::Fallback;
    const uint32_t body = cyan ? Rgb(159, 254, 255) : Rgb(50, 67, 180);
    const uint32_t shine = kWhite;
    p.RoundRect({b.x1 - 2, b.y1 - 2, b.x2 + 2, b.y2 + 2}, 12, Rgb(12, 12, 30), Rgb(12, 12, 30));
    p.RoundRect(b, 10, body, cyan ? Rgb(90, 200, 230) : Mix(body, 0x000000, 80));
    // The glossy highlight band along the top.
    p.RoundRect({b.x1 + 6, b.y1 + 4, b.x2 - 6, b.y1 + 14}, 5, shine, shine);
    p.CentredText((b.x1 + b.x2) / 2, b.y1 + 26, "PLAY", 4, kWhite);
}

void DrawRoundOver(const Painter& p, const PracticeGame& game) {
    Veil(p);
    const int cx = (kPlayfield.x1 + kPlayfield.x2) / 2;
    p.RoundRect({kPlayfield.x1 + 14, 130, kPlayfield.x2 - 14, 400}, 14, Rgb(64, 48, 118), Rgb(30, 24, 64), 240);
    p.CentredText(cx, 150, game.BoardCleared() ? "CLEARED!" : "ROUND OVER", 3, Rgb(255, 206, 70));
    char buf[32];
    // Writes the label and then the value's decimal digits into buf. Digits come out least
    // significant first and are reversed on copy, and the do-while prints 0 as "0". The longest
    // label plus 11 digits is 19 characters, well inside buf.
    auto line = [&](int y, std::string_view label, int value) {
        int n = 0;
        for (char c : label) buf[n++] = c;
        char digits[12];
        int d = 0;
        do {
            digits[d++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0 && d < 11);
        while (d > 0) buf[n++] = digits[--d];
        p.CentredText(cx, y, std::string_view(buf, static_cast<std::size_t>(n)), 2, kWhite);
    };
    line(205, "SCORE ", game.Score());
    line(235, "TOKENS +", game.RoundTokens());
    line(265, "ROUNDS ", game.Rounds());
    p.CentredText(cx, 300, "THANKS FOR PLAYING", 1, Rgb(200, 200, 240));
    p.CentredText(cx, 330, "CLICK PLAY AGAIN FOR MORE", 1, Rgb(200, 200, 240));

    const Rect b = kPlayAgainButton;
    p.RoundRect({b.x1 - 2, b.y1 - 2, b.x2 + 3, b.y2 + 2}, 8, Rgb(10, 10, 24), Rgb(10, 10, 24));
    p.RoundRect(b, 7, Rgb(60, 200, 110), Rgb(24, 120, 60));
    const bool flat = game.Options().skin == Skin::Fallback;
    p.PictureAt(kBarCentreX - 6, kBarCentreY - 13, BarPicture(flat ? 184 : 183));
    p.ShadowText(kBarCentreX + 12, kBarCentreY - 5, "PLAY AGAIN", 1, kWhite);
}

void DrawBonus(const Painter& p, const PracticeGame& game) {
    Veil(p);
    const int cx = (kPlayfield.x1 + kPlayfield.x2) / 2;
    p.RoundRect({kPlayfield.x1 + 14, 130, kPlayfield.x2 - 14, 360}, 14, Rgb(40, 70, 120), Rgb(20, 30, 64), 240);
    p.CentredText(cx, 150, "BONUS", 4, Rgb(255, 206, 70));
    // buf starts with the 15-character label and n begins right after it. At most 8 digits follow,
    // so n stays at or below 23 within the 24 bytes.
    char buf[24] = "TOKENS IN HAND ";
    int n = 15, value = game.Tokens();
    char digits[12];
    int d = 0;
    do {
        digits[d++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && d < 8);
    while (d > 0) buf[n++] = digits[--d];
    p.CentredText(cx, 215, std::string_view(buf, static_cast<std::size_t>(n)), 2, kWhite);
    // One coin is drawn per token won this round, capped at 8. They sit 20 px apart from cx - 70,
    // so a full row of 8 spans cx - 70 to cx + 70.
    for (int k = 0; k < std::min(game.RoundTokens(), 8); ++k)
        p.Disc(static_cast<float>(cx - 70 + k * 20), 270.0f, 7.0f, Rgb(255, 200, 60));
    p.CentredText(cx, 310, "NEXT ROUND: ARROW AT BOTTOM RIGHT", 1, Rgb(200, 220, 250));

    // Continue strip and the arrow button.
    const Rect a = kArrowButtonRegion;
    // The strip extends 250 px left of the arrow button and is 6 px shorter than it at the top and
    // bottom.
    p.RoundRect({a.x1 - 250, a.y1 + 6, a.x2 + 3, a.y2 - 6}, 12, Rgb(40, 34, 80), Rgb(28, 24, 60));
    p.ShadowText(a.x1 - 236, a.y1 + 13, "NEXT ROUND", 2, kWhite);
    const bool alt = game.Options().skin == Skin::Fallback;
    p.RoundRect({a.x1 - 1, a.y1 - 1, a.x2 + 1, a.y2 + 1}, 8, Rgb(20, 12, 0), Rgb(20, 12, 0));
    p.RoundRect(a, 7, alt ? Rgb(250, 214, 70) : Rgb(255, 226, 40), alt ? Rgb(238, 128, 16) : Rgb(255, 140, 0));
    const int mx = (a.x1 + a.x2) / 2, my = (a.y1 + a.y2) / 2;
    // Draws two right-pointing chevrons 8 px apart. For each row dy, reach = 6 - |dy| is the tip
    // column and only the last 4 columns up to it are inked, giving a 4 px thick ">"; at dy = 0
    // columns 3..6 are filled.
    for (int k = 0; k < 2; ++k) {
        const int ox = mx - 8 + k * 8;
        for (int dy = -6; dy <= 6; ++dy) {
            const int reach = 6 - std::abs(dy);
            for (int dx = 0; dx <= reach; ++dx)
                if (dx >= reach - 3) p.Put(ox + dx, my + dy, 0x000000);
        }
    }
}

}  // namespace

int PracticeRenderer::DrawNumber(const Canvas& canvas, int left, int bottom, int value, DigitFace face, uint32_t ink) {
    // With no pixel buffer it draws nothing and returns left unchanged.
    if (canvas.pixels == nullptr) return left;
    const Painter p(canvas);
    char digits[12];
    int n = 0;
    // Negative values are drawn as 0. Digits are kept as values 0..9 for DigitGlyph and collected
    // least significant first: 305 becomes {5, 0, 3} and is drawn as 3, 0, 5.
    unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
    do {
        digits[n++] = static_cast<char>(v % 10);
        v /= 10;
    } while (v > 0 && n < 11);
    int x = left;
    while (n > 0) {
        const Glyph g = DigitGlyph(face, digits[--n]);
        for (int y = 0; y < g.height; ++y)
            for (int gx = 0; gx < g.width; ++gx)
                if (g.Ink(gx, y)) p.Put(x + gx, bottom - g.height + 1 + y, ink);
        x += g.width + 2;
    }
    return x;
}

void PracticeRenderer::Render(const PracticeGame& game, const Canvas& canvas) {
    // A missing buffer or a canvas of zero or negative size draws nothing.
    if (canvas.pixels == nullptr || canvas.width <= 0 || canvas.height <= 0) return;
    const Painter p(canvas);
    const Screen screen = game.GetScreen();
    // Each call paints over the ones before it, so this order is the layering; an overlay screen's
    // veil therefore dims the board already drawn.
    DrawBackground(p);
    DrawLogo(p, game);
    DrawFooter(p);
    DrawStats(canvas, game);
    DrawPlayfield(p, game);
    DrawBoard(p, game);
    // The deck's pieces and the badge's active look both depend on whether the play screen is
    // showing.
    DrawDeck(p, game, screen == Screen::Play);
    DrawMarker(p, game.Options().skin);
    DrawCounterCard(p, canvas, game);
    DrawInPlayBadge(p, screen == Screen::Play);
    switch (screen) {
        case Screen::Start:
            DrawStartScreen(p, game.Options().skin);
            break;
        case Screen::Play:
            break;
        case Screen::RoundOver:
            DrawRoundOver(p, game);
            break;
        case Screen::Bonus:
            DrawBonus(p, game);
            break;
    }
}

std::vector<uint32_t> PracticeRenderer::RenderFrame(const PracticeGame& game) {
    // The frame starts zeroed, which is black, and serves as its own canvas: the stride equals the
    // width and the origin is 0, 0.
    std::vector<uint32_t> frame(static_cast<std::size_t>(kFrameWidth) * kFrameHeight);
    Render(game, {frame.data(), kFrameWidth, kFrameHeight, kFrameWidth, 0, 0});
    return frame;
}

}  // namespace practice
