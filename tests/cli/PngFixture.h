/*
 * Builds PNG files for tests from a per-pixel sample function. Chunks lays out the raw scanlines,
 * one pass or seven interlace passes, compresses them into one IDAT and returns the IHDR, optional
 * PLTE, IDAT and IEND chunks as a vector. A test can edit that vector before Serialize adds the
 * signature and frames each chunk with its length and CRC, for example by swapping the header data
 * or setting badCrc. EncodeRgb chains both steps for an 8-bit RGB copy of a Bitmap.
 */
#pragma once

// A small PNG writer for the tests: any colour type, bit depth and interlace, chunk by chunk, so a
// test can build exactly the file it means, damage included.
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Bitmap.h"

namespace pngfixture {

// One chunk before framing; when badCrc is set, Serialize writes the bitwise complement of the
// true CRC, so that chunk fails its check.
struct Chunk {
    std::string type;
    std::vector<uint8_t> data;
    bool badCrc = false;
};

// Writes v big-endian, most significant byte first: 0x0000044C appends 00 00 04 4C.
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(v >> shift));
    }
}

inline std::vector<uint8_t> Serialize(const std::vector<Chunk>& chunks) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Chunk& c : chunks) {
        // The length field counts only the data bytes, while the CRC below covers the type and the
        // data but not the length.
        Put32(out, static_cast<uint32_t>(c.data.size()));
        std::vector<uint8_t> body(c.type.begin(), c.type.end());
        body.insert(body.end(), c.data.begin(), c.data.end());
        out.insert(out.end(), body.begin(), body.end());
        const uint32_t crc = static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size())));
        // Complementing flips every bit, so the stored value can never equal the correct CRC.
        Put32(out, c.badCrc ? ~crc : crc);
    }
    return out;
}

// The sample of channel c at (x, y), 0 .. 2^depth - 1.
using Samples = std::function<uint32_t(int x, int y, int c)>;

// The defaults give 8-bit RGB without interlacing, which is what Format{} and {} mean at the call
// sites.
struct Format {
    int colourType = 2;  // 0 gray, 2 RGB, 3 palette, 4 gray + alpha, 6 RGBA
    int depth = 8;
    bool interlaced = false;
};

// Palette (3) and gray (0) both store one sample per pixel and fall to the default, as does any
// unlisted colour type.
inline int Channels(int colourType) {
    switch (colourType) {
        case 2:
            return 3;
        case 4:
            return 2;
        case 6:
            return 4;
        default:
            return 1;
    }
}

// Scanlines of the pixels in the pass's grid (x0 + k * dx, y0 + j * dy), each behind filter byte 0.
inline void AppendPass(std::vector<uint8_t>& raw, int width, int height, const Format& f, const Samples& samples,
                       int x0, int y0, int dx, int dy) {
    const int channels = Channels(f.colourType);
    for (int y = y0; y < height; y += dy) {
        // A pass with no column inside the image, such as a one-pixel-wide image in pass 2, adds
        // no scanlines at all, not even filter bytes.
        if (x0 >= width) {
            return;
        }
        raw.push_back(0);
        uint32_t bits = 0;
        int held = 0;
        for (int x = x0; x < width; x += dx) {
            for (int c = 0; c < channels; ++c) {
                const uint32_t v = samples(x, y, c);
                if (f.depth == 16) {
                    raw.push_back(static_cast<uint8_t>(v >> 8));
                    raw.push_back(static_cast<uint8_t>(v));
                    continue;
                }
                // Below 8 bits, samples are packed most significant first and masked to depth
                // bits. At depth 2, samples 3, 0, 1, 2 pack to 11 00 01 10 = 0xC6. Depths 1, 2 and
                // 4 divide 8, so held reaches exactly 8.
                bits = (bits << f.depth) | (v & ((1u << f.depth) - 1));
                held += f.depth;
                if (held == 8) {
                    raw.push_back(static_cast<uint8_t>(bits));
                    bits = 0;
                    held = 0;
                }
            }
        }
        // Pads the last partial byte of a row on the right. At depth 1 with width 3, bits 101 and
        // held 3 become 0xA0.
        if (held > 0) {
            raw.push_back(static_cast<uint8_t>(bits << (8 - held)));
        }
    }
}

// zlib stream at level 6. compressBound gives an upper limit on the output size, and size comes
// back as the length actually written, so the buffer is trimmed to that length.
inline std::vector<uint8_t> Compressed(const std::vector<uint8_t>& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6);
    out.resize(size);
    return out;
}

// The 13 IHDR bytes: width, height, depth, colour type, compression 0, filter 0 and interlace 0 or
// 1.
inline std::vector<uint8_t> Header(uint32_t width, uint32_t height, const Format& f) {
    std::vector<uint8_t> ihdr;
    Put32(ihdr, width);
    Put32(ihdr, height);
    ihdr.push_back(static_cast<uint8_t>(f.depth));
    ihdr.push_back(static_cast<uint8_t>(f.colourType));
    ihdr.push_back(0);
    ihdr.push_back(0);
    ihdr.push_back(f.interlaced ? 1 : 0);
    return ihdr;
}

// IHDR, PLTE (0x00RRGGBB entries) when given, IDAT, IEND.
inline std::vector<Chunk> Chunks(int width, int height, const Format& f, const Samples& samples,
                                 const std::vector<uint32_t>& palette = {}) {
    std::vector<uint8_t> raw;
    if (f.interlaced) {
        // Each row is x0, y0, dx, dy for one of the seven passes, in file order.
        static constexpr int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& p : kPasses) {
            AppendPass(raw, width, height, f, samples, p[0], p[1], p[2], p[3]);
        }
    } else {
        AppendPass(raw, width, height, f, samples, 0, 0, 1, 1);
    }
    std::vector<Chunk> chunks = {
        {"IHDR", Header(static_cast<uint32_t>(width), static_cast<uint32_t>(height), f), false}};
    if (!palette.empty()) {
        std::vector<uint8_t> plte;
        for (uint32_t c : palette) {
            // Each 0x00RRGGBB entry gives three bytes, and the top byte is dropped.
            plte.push_back(static_cast<uint8_t>(c >> 16));
            plte.push_back(static_cast<uint8_t>(c >> 8));
            plte.push_back(static_cast<uint8_t>(c));
        }
        chunks.push_back({"PLTE", plte, false});
    }
    chunks.push_back({"IDAT", Compressed(raw), false});
    chunks.push_back({"IEND", {}, false});
    return chunks;
}

// The bitmap as an 8-bit RGB file.
inline std::vector<uint8_t> EncodeRgb(const Bitmap& picture) {
    // Channel c takes bits 16 − 8c through 23 − 8c of ColourAt: bits 16–23 for c = 0 and bits 0–7
    // for c = 2.
    const Samples samples = [&](int x, int y, int c) { return (picture.ColourAt(x, y) >> (16 - 8 * c)) & 0xFF; };
    return Serialize(Chunks(picture.Width(), picture.Height(), Format{}, samples));
}

}  // namespace pngfixture
