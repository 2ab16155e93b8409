// Draws the companion's own pictures: the main window skin, the button faces, the hint mark and
// the icons. Usage: wenzo-art-ui RESOURCES_DIR (writes bitmaps/<id>.bmp, icons/<id>.png and icons/<id>.ico).
#include <cstdio>
#include <filesystem>
#include <string>

#include "Canvas.h"
#include "ImageFiles.h"
#include "StrokeFont.h"

namespace {

// The skin is the full window picture. A face is one button bitmap cut from it at the button's
// position.
constexpr int kSkinW = 227;
constexpr int kSkinH = 328;
constexpr int kFaceW = 107;
constexpr int kFaceH = 32;

const Rgba kBodyTop = Hex(0x3a4866);
const Rgba kBodyBottom = Hex(0x232c40);
const Rgba kEdgeLight = Hex(0x6a7ea6);
const Rgba kEdgeDark = Hex(0x0c1018);
const Rgba kTitle = Hex(0xa9bde0);

// The inner shape is shifted one pixel right and down but keeps x1 and y1, so the outer colour
// shows only as a rim on the top and left. Integer bounds round x1 and y1 up by one to cover the
// partial last pixel.
void Bevel(Canvas& c, double x0, double y0, double x1, double y1, double r, Rgba outer, Rgba inner) {
    const int ix0 = static_cast<int>(x0), iy0 = static_cast<int>(y0);
    const int ix1 = static_cast<int>(x1) + 1, iy1 = static_cast<int>(y1) + 1;
    c.Fill(ix0, iy0, ix1, iy1, RoundRect(x0, y0, x1, y1, r), outer);
    c.Fill(ix0, iy0, ix1, iy1, RoundRect(x0 + 1, y0 + 1, x1, y1, r - 1), inner);
}

void Title(Canvas& c, const char* text, double x, double y, Rgba colour) {
    const StrokeFont font(5, 1.1);
    // The bounds cover the whole canvas. Only the glyph shape limits where colour lands.
    c.Fill(0, 0, c.Width(), c.Height(), font.Shape(text, x, y), colour);
}

void LightBar(Canvas& c, double x0, double y0, double x1, double y1) {
    // Three layers: a dark halo one pixel larger, then the pale gradient bar, then a white sheen
    // clipped to the top two rows of the bar.
    c.Fill(0, 0, kSkinW, kSkinH, RoundRect(x0 - 1, y0 - 1, x1 + 1, y1 + 1, 4), Hex(0x0a0e16, 0.9));
    c.Fill(0, 0, kSkinW, kSkinH, RoundRect(x0, y0, x1, y1, 3), VerticalGradient(y0, Hex(0xf4f7fc), y1, Hex(0xbfcbe0)));
    c.Fill(0, 0, kSkinW, kSkinH, And(RoundRect(x0 + 1, y0 + 1, x1 - 1, y1, 2), Rect(x0, y0, x1, y0 + 2)),
           Hex(0xffffff, 0.7));
}

// Each Fill composites over the earlier ones, so the order of steps sets what sits on top.
Canvas Skin() {
    Canvas c(kSkinW, kSkinH);
    c.Fill(0, 0, kSkinW, kSkinH, Rect(0, 0, kSkinW, kSkinH), VerticalGradient(0, kBodyTop, kSkinH, kBodyBottom));
    // Fine horizontal brushing.
    for (int y = 0; y < kSkinH; y += 2) {
        // Every second row gets 2.5% white over the body gradient.
        c.Fill(0, y, kSkinW, y + 1, Rect(0, y, kSkinW, y + 1), Hex(0xffffff, 0.025));
    }

    // DISPLAY: a framed screen; the board display sits at (8, 11) and copies its background from here.
    Bevel(c, 2, 1, 225, 187, 6, kEdgeDark, Hex(0x2b3650));
    // A faint highlight along the top edge of the display frame.
    c.Fill(2, 1, 226, 3, And(RoundRect(3, 2, 225, 187, 5), Rect(3, 2, 225, 3)), Hex(0xffffff, 0.12));
    Title(c, "DISPLAY", 12, 3, kTitle);
    c.Fill(45, 5, 222, 7, Rect(48, 5.5, 221, 6.5), Hex(0x6a7ea6, 0.45));
    c.Fill(0, 0, kSkinW, kSkinH, RoundRect(6, 9.5, 221, 184, 3), Hex(0x05070b));
    c.Fill(0, 0, kSkinW, kSkinH, RoundRect(7, 10.5, 220, 183, 2),
           VerticalGradient(10, Hex(0x121a2a), 183, Hex(0x0b101b)));
    // Dot grid every 21 pixels across and 16 down inside the dark screen.
    for (int y = 17; y <= 177; y += 16) {
        for (int x = 9; x <= 219; x += 21) {
            c.Fill(x - 2, y - 2, x + 2, y + 2, Circle(x, y, 0.7), Hex(0x3f5a86, 0.55));
        }
    }
    // A light line along the bottom edge of the screen frame.
    c.Fill(0, 183, kSkinW, 186, And(RoundRect(6, 9.5, 221, 185, 3), Rect(6, 184, 221, 185)), Hex(0x7d90b5, 0.35));

    // STATS: two light bars; slots 2 and 3 share the first, slot 4 has the second.
    LightBar(c, 6, 190, 108.5, 206);
    LightBar(c, 110, 190, 221, 206);
    LightBar(c, 6, 208.5, 221, 225);
    Title(c, "STATS", 193, 216, Hex(0x5d6b86));

    // Button well, from row 232 so the collapsed window starts on its top edge.
    Bevel(c, 2, 232, 225, 304, 6, kEdgeDark, Hex(0x1d2538));
    c.Fill(0, 232, kSkinW, 304, RoundRect(3, 233, 225, 304, 5),
           VerticalGradient(233, Hex(0x182030), 304, Hex(0x222b3f)));
    c.Fill(0, 303, kSkinW, 305, Rect(8, 303.5, 219, 304.5), Hex(0x6a7ea6, 0.35));

    // Dark bottom bar: status line in white, and the news strip / clock on the right.
    c.Fill(0, 305, kSkinW, kSkinH, Rect(0, 305, kSkinW, kSkinH),
           VerticalGradient(305, Hex(0x0d1119), kSkinH, Hex(0x04060a)));
    c.Fill(0, 305, kSkinW, 306, Rect(0, 305, kSkinW, 306), Hex(0x5d6f94, 0.6));
    // A lighter line next to a dark one forms a groove separating the status line from the right
    // part of the bottom bar.
    c.Fill(148, 307, 150, 326, Rect(148, 308, 149, 325), Hex(0x2d3a55));
    c.Fill(149, 307, 151, 326, Rect(149, 308, 150, 325), Hex(0x000000, 0.6));

    // Outer frame of the whole window.
    c.Fill(0, 0, kSkinW, 1, Rect(0, 0, kSkinW, 1), kEdgeLight);
    // The left (medium) and right (dark) frame lines stop at row 305, where the bottom bar begins.
    c.Fill(0, 0, 1, 305, Rect(0, 0, 1, 305), Hex(0x56688c));
    c.Fill(kSkinW - 1, 0, kSkinW, 305, Rect(kSkinW - 1, 0, kSkinW, 305), kEdgeDark);
    return c;
}

// The colours and lighting of one button state. textShift moves the word right and down, which the
// pressed style uses to look pushed in.
struct FaceStyle {
    Rgba top;
    Rgba bottom;
    Rgba text;
    Rgba emboss;
    double gloss;
    double textShift;
};

// Layers, bottom to top: a shadow half a pixel lower, a dark outline, the gradient body, gloss on
// the upper half, then a rim made of the body minus a raised inset, which leaves a thin lit band
// at the sides and bottom.
Canvas Face(const Canvas& skin, int x, int y, const char* word, const FaceStyle& s) {
    Canvas c = skin.Crop(x, y, kFaceW, kFaceH);
    c.Fill(0, 0, kFaceW, kFaceH, Stadium(0.5, 1, 106.5, 32), Hex(0x000000, 0.35));
    c.Fill(0, 0, kFaceW, kFaceH, Stadium(0.5, 0.5, 106.5, 31.5), Hex(0x0b0d12));
    c.Fill(0, 0, kFaceW, kFaceH, Stadium(1.5, 1.5, 105.5, 30.5), VerticalGradient(1.5, s.top, 30.5, s.bottom));
    // Gloss on the upper half and a soft rim light at the bottom.
    c.Fill(0, 0, kFaceW, kFaceH, Stadium(6, 2.5, 101, 15),
           VerticalGradient(2.5, Hex(0xffffff, s.gloss), 15, Hex(0xffffff, 0.04)));
    c.Fill(0, 0, kFaceW, kFaceH, And(Stadium(1.5, 1.5, 105.5, 30.5), Not(Stadium(3, 1.5, 104, 29.5))),
           Hex(0xffffff, 0.18));

    const StrokeFont font(10, 2.1);
    // The word is centred horizontally. The emboss copy is drawn one pixel lower first, so the
    // text covers it except for a one-pixel lip under each glyph.
    const double tx = (kFaceW - font.TextWidth(word)) / 2 + s.textShift;
    const double ty = 11 + s.textShift;
    c.Fill(0, 0, kFaceW, kFaceH, font.Shape(word, tx, ty + 1), s.emboss);
    c.Fill(0, 0, kFaceW, kFaceH, font.Shape(word, tx, ty), s.text);
    return c;
}

Canvas HintMark() {
    Canvas c(23, 23, Hex(0xffffff));
    // FillHard keeps each triangle's edge pixels free of blends with the white key. The layers are
    // a dark outline, the red body, then a highlight in the upper left.
    c.FillHard(0, 0, 23, 23, Triangle(1, 2, 22, 2, 11.5, 21.5), Hex(0x5a0000));
    c.FillHard(0, 0, 23, 23, Triangle(3.2, 3.5, 19.8, 3.5, 11.5, 18.6), Hex(0xe01818));
    c.FillHard(0, 0, 23, 23, Triangle(5, 4.5, 13, 4.5, 9, 10), Hex(0xff7a6a));
    return c;
}

Canvas ProgramIcon(int size) {
    const double s = size;
    // The line width never drops below 1.3 px. Size 16 gives max(1.3, 0.88) = 1.3, and size 256
    // gives 14.08.
    const double lw = std::max(1.3, s * 0.055);
    Canvas c(size, size);
    const double cx = s / 2, cy = s / 2, r = s * 0.40;
    const double hx = s * 0.38, hy = s * 0.34;
    // A shadow disc offset slightly down and a little larger than the ball.
    c.Fill(0, 0, size, size, Circle(cx, cy + s * 0.02, r + s * 0.02), Hex(0x000000, 0.3));
    c.Fill(0, 0, size, size, Circle(cx, cy, r), [=](double x, double y) {
        // Radial shading measured from a highlight point up and left of centre. d2 is normalised
        // by 1.9 r² and capped at 1. The first quarter blends light to mid blue, and the rest
        // blends mid to dark blue.
        const double d2 = ((x - hx) * (x - hx) + (y - hy) * (y - hy)) / (r * r * 1.9);
        const double t = d2 > 1 ? 1.0 : d2;
        return t < 0.25 ? Mix(Hex(0xc8ecff), Hex(0x3f9df0), t / 0.25)
                        : Mix(Hex(0x3f9df0), Hex(0x0b3787), (t - 0.25) / 0.75);
    });
    c.Fill(0, 0, size, size, Ellipse(s * 0.40, s * 0.30, s * 0.17, s * 0.10), Hex(0xffffff, 0.55));
    const Rgba red = Hex(0xff3030);
    const Rgba dark = Hex(0x40060a, 0.85);
    // The mark is a ring at 0.62 r, four spokes from 0.22 r to 1.12 r leaving a gap at the middle,
    // and a centre dot, all drawn with the same width w.
    auto cross = [&](double w, Rgba colour) {
        c.Fill(0, 0, size, size, Ring(cx, cy, r * 0.62 - w / 2, r * 0.62 + w / 2), colour);
        const double a = r * 0.22, b = r * 1.12;
        c.Fill(0, 0, size, size, Segment(cx - b, cy, cx - a, cy, w / 2), colour);
        c.Fill(0, 0, size, size, Segment(cx + a, cy, cx + b, cy, w / 2), colour);
        c.Fill(0, 0, size, size, Segment(cx, cy - b, cx, cy - a, w / 2), colour);
        c.Fill(0, 0, size, size, Segment(cx, cy + a, cx, cy + b, w / 2), colour);
        c.Fill(0, 0, size, size, Circle(cx, cy, w * 0.75), colour);
    };
    // Sizes of 32 and up first get a wider dark copy, so the red stroke drawn after it sits on a
    // dark outline. Size 16 gets only the red stroke.
    if (size >= 32) {
        cross(lw + s * 0.035, dark);
    }
    cross(lw, red);
    return c;
}

Canvas PlayIcon() {
    Canvas c(16, 16);
    c.Fill(0, 0, 16, 16, Triangle(3, 1.5, 14.5, 8, 3, 14.5), Hex(0x0d4a1a));
    c.Fill(0, 0, 16, 16, Triangle(4.2, 3.5, 12.4, 8, 4.2, 12.5), VerticalGradient(3, Hex(0x8ef07a), 13, Hex(0x1f9c3a)));
    return c;
}

Canvas FolderIcon() {
    Canvas c(16, 16);
    const Rgba outline = Hex(0x7a4e00);
    c.Fill(0, 0, 16, 16, RoundRect(1, 2.5, 7.5, 6, 1), outline);
    c.Fill(0, 0, 16, 16, RoundRect(2, 3.5, 6.5, 6, 0.5), Hex(0xf0c040));
    c.Fill(0, 0, 16, 16, RoundRect(1, 4.5, 15, 14, 1), outline);
    c.Fill(0, 0, 16, 16, RoundRect(2, 5.5, 14, 13, 0.5), VerticalGradient(5, Hex(0xffe58a), 13, Hex(0xe8a820)));
    c.Fill(0, 0, 16, 16, Rect(2, 6.5, 14, 7.5), Hex(0xfff6cc, 0.8));
    return c;
}

// The four ids are the bitmap ids written for the normal, hover, pressed and disabled faces. x and
// y are where the face sits on the skin.
struct FaceSet {
    const char* word;
    int x, y;
    int normal, hover, pressed, disabled;
};

}  // namespace

// Writes the skin, the button faces and the hint mark as bitmaps/<id>.bmp, and the icons as
// icons/<name>.png and icons/<id>.ico.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RESOURCES_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::error_code ec;
    // Errors from creating folders are ignored. A missing folder then shows up as a failed write,
    // which clears ok.
    std::filesystem::create_directories(root / "bitmaps", ec);
    std::filesystem::create_directories(root / "icons", ec);
    bool ok = true;
    // ok accumulates with &=, so every picture is still attempted after a failure and the error is
    // reported once at the end.
    auto bmp = [&](int id, const Canvas& c) {
        ok &= WriteBmp((root / "bitmaps" / (std::to_string(id) + ".bmp")).string(), c);
    };
    auto png = [&](const std::string& name, const Canvas& c) {
        ok &= WritePng((root / "icons" / (name + ".png")).string(), c);
    };

    // The skin is drawn once and reused, because each face is cropped from it.
    const Canvas skin = Skin();
    bmp(156, skin);

    const FaceStyle normal{Hex(0xffc266), Hex(0xe86f0a), Hex(0x3a1a00), Hex(0xffe2a8, 0.55), 0.45, 0};
    const FaceStyle hover{Hex(0xfffde6), Hex(0xf5dc72), Hex(0x4a3000), Hex(0xffffff, 0.7), 0.55, 0};
    const FaceStyle pressed{Hex(0xa8140c), Hex(0xf0452c), Hex(0xffffff), Hex(0x5a0000, 0.6), 0.12, 1};
    const FaceStyle disabled{Hex(0xc4c6cc), Hex(0x8c8f96), Hex(0x64676e), Hex(0xe4e6ea, 0.7), 0.30, 0};
    // Each face is drawn on the part of the skin behind its button, so its corners blend in.
    const FaceSet sets[] = {
        {"AUTOPLAY", 114, 235, 150, 151, 152, 164}, {"STOP", 114, 235, 153, 154, 155, 159},
        {"PLAY HINT", 6, 269, 144, 145, 146, 162},  {"SHOW HINT", 6, 235, 147, 148, 149, 163},
        {"COLLAPSE", 114, 269, 138, 139, 140, 160}, {"EXPAND", 114, 269, 141, 142, 143, 161},
    };
    // Pairs that share a position, such as AUTOPLAY and STOP, are cut from the same part of the
    // skin, so their backgrounds match.
    for (const FaceSet& f : sets) {
        bmp(f.normal, Face(skin, f.x, f.y, f.word, normal));
        bmp(f.hover, Face(skin, f.x, f.y, f.word, hover));
        bmp(f.pressed, Face(skin, f.x, f.y, f.word, pressed));
        bmp(f.disabled, Face(skin, f.x, f.y, f.word, disabled));
    }
    bmp(158, HintMark());

    png("128", ProgramIcon(256));
    for (int size : {16, 32, 48}) {
        png("wenzo-" + std::to_string(size), ProgramIcon(size));
    }
    png("133", PlayIcon());
    png("134", FolderIcon());
    auto ico = [&](int id, const std::vector<Canvas>& images) {
        ok &= WriteIco((root / "icons" / (std::to_string(id) + ".ico")).string(), images);
    };
    // The program icon file holds four sizes, 16, 32, 48 and 256, each drawn separately rather
    // than scaled.
    ico(128, {ProgramIcon(16), ProgramIcon(32), ProgramIcon(48), ProgramIcon(256)});
    ico(133, {PlayIcon()});
    ico(134, {FolderIcon()});
    if (!ok) {
        std::fprintf(stderr, "could not write every picture under %s\n", root.string().c_str());
        return 1;
    }
    return 0;
}
