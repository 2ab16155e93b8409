/*
 * Helpers that let tests read rendered frames of kFrameWidth-wide 0xRRGGBB pixels. FindTemplate
 * and CountColour compare pixels channel by channel with Near. PatchSignature checksums the 7×7
 * block around a point. ReadBoard applies that to every grid cell and the launcher and turns the
 * results into kinds through ClassifySignature. DecodeBmp24 turns generated 24-bit BMP bytes into
 * the Picture templates that FindTemplate searches for.
 */
#pragma once

// A small stand-in for the companion's pixel reader, used as the tests' eye on rendered frames:
// template search, colour counts, and the piece reading by centre-patch signatures.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "Checksum.h"
#include "PieceSignatures.h"
#include "PracticeArt.h"
#include "PracticeLayout.h"

namespace testing_frame {

using practice::kFrameHeight;
using practice::kFrameWidth;
using practice::Picture;
using practice::Rect;

// Equality is defaulted so that EXPECT_EQ can compare reported centres directly.
struct Point {
    int x, y;
    bool operator==(const Point&) const = default;
};

// Compares the blue, green and red bytes separately, each within t; the top byte is ignored.
inline bool Near(uint32_t a, uint32_t b, int t) {
    for (int s = 0; s < 24; s += 8)
        if (std::abs(static_cast<int>(a >> s & 0xFF) - static_cast<int>(b >> s & 0xFF)) > t) return false;
    return true;
}

// First match in raster order of the template's top-left inside the inclusive rectangle; the
// template's centre (halves rounded down), as the companion reports it.
inline std::optional<Point> FindTemplate(const std::vector<uint32_t>& frame, Rect r, const Picture& t, int tol) {
    // Both loops stop where the template would cross r's inclusive right or bottom edge, so a
    // template larger than r finds nothing.
    for (int y = r.y1; y + t.height - 1 <= r.y2; ++y)
        for (int x = r.x1; x + t.width - 1 <= r.x2; ++x) {
            bool ok = true;
            for (int ty = 0; ty < t.height && ok; ++ty)
                for (int tx = 0; tx < t.width && ok; ++tx)
                    ok = Near(frame[static_cast<std::size_t>(y + ty) * kFrameWidth + x + tx], t.At(tx, ty), tol);
            // For a 7×23 template matched with its top-left at (100, 50), this reports (103, 61).
            if (ok) return Point{x + t.width / 2, y + t.height / 2};
        }
    return std::nullopt;
}

inline int CountColour(const std::vector<uint32_t>& frame, Rect r, uint32_t colour, int tol) {
    int n = 0;
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x) n += Near(frame[static_cast<std::size_t>(y) * kFrameWidth + x], colour, tol);
    return n;
}

// The patch's top-left is (cx−3, cy−3), so the caller must keep cx and cy at least 3 pixels inside
// the frame.
inline uint32_t PatchSignature(const std::vector<uint32_t>& frame, int cx, int cy) {
    return ChecksumPixels(frame.data() + static_cast<std::size_t>(cy - 3) * kFrameWidth + (cx - 3), 7, 7, kFrameWidth);
}

struct BoardReading {
    // 0 in a cell means its patch matched no kind.
    std::array<std::array<int, practice::kColumns>, practice::kRows> kinds{};
    int launcher = 0;
};

// Reads the grid as the companion does: default pattern (odd rows shifted), flipped when it finds
// nothing; then the launcher.
inline BoardReading ReadBoard(const std::vector<uint32_t>& frame) {
    BoardReading out;
    auto pass = [&](bool flipped) {
        int count = 0;
        for (int i = 0; i < practice::kRows; ++i)
            for (int j = 0; j < practice::kColumns; ++j) {
                // A shifted row moves every centre 16 pixels right. In the default pass odd rows
                // are shifted; in the flipped pass even rows are.
                const int s = flipped ? (i % 2 == 1 ? 0 : 16) : (i % 2 == 1 ? 16 : 0);
                const int kind = ClassifySignature(
                    PatchSignature(frame, practice::kAnchorX - 250 + 33 * j + s, practice::kAnchorY - 432 + 32 * i));
                out.kinds[i][j] = kind;
                count += kind != 0;
            }
        return count;
    };
    // The flipped pass overwrites every cell, so a board that reads empty both ways leaves all
    // zeros.
    if (pass(false) == 0) pass(true);
    out.launcher = ClassifySignature(PatchSignature(frame, practice::kLauncherX, practice::kLauncherY));
    return out;
}

inline Picture DecodeBmp24(const std::vector<uint8_t>& b) {
    auto u32 = [&](std::size_t o) {
        return static_cast<uint32_t>(b[o] | b[o + 1] << 8 | b[o + 2] << 16 | b[o + 3] << 24);
    };
    Picture p;
    // A buffer shorter than the 54-byte header, without the BM mark, or whose bit-count field at
    // offset 28 is not 24, gives an empty Picture.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || (b[28] | b[29] << 8) != 24) return p;
    p.width = static_cast<int>(u32(18));
    p.height = static_cast<int>(u32(22));
    // Each BMP row is padded to a multiple of 4 bytes; a width of 27 gives 81 bytes, padded to 84.
    const std::size_t stride = (static_cast<std::size_t>(p.width) * 3 + 3) & ~std::size_t{3};
    const std::size_t offset = u32(10);
    // Fails with an empty Picture if the declared rows extend past the buffer.
    if (b.size() < offset + stride * static_cast<std::size_t>(p.height)) return {};
    p.pixels.resize(static_cast<std::size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::size_t o =
                offset + stride * static_cast<std::size_t>(p.height - 1 - y) + static_cast<std::size_t>(x) * 3;
            p.pixels[static_cast<std::size_t>(y) * p.width + x] =
                static_cast<uint32_t>(b[o + 2] << 16 | b[o + 1] << 8 | b[o]);
        }
    return p;
}

}  // namespace testing_frame
