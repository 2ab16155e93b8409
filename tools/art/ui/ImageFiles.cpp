/*
 * Encodes a Canvas as BMP, PNG or ICO bytes in memory and then writes each file to disk in one go
 * through Save. Put16 and Put32 build the little-endian BMP and ICO headers. PutBe32, Crc32 and
 * Chunk assemble PNG chunks. PngBytes wraps the raw RGBA rows in stored deflate blocks with a zlib
 * header and an Adler-32 trailer. WriteIco reuses PngBytes for images 256 pixels wide or wider and
 * uses DibIconImage for smaller ones.
 */
#include "ImageFiles.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low 16 bits of v, least significant byte first; higher bits are dropped, so callers
// pass values below 65536.
void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Little-endian 32 bits: 0x12345678 becomes the bytes 78 56 34 12.
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// Big-endian, as PNG lengths and CRCs need: 0x12345678 becomes the bytes 12 34 56 78.
void PutBe32(Bytes& b, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) {
        b.push_back(static_cast<std::uint8_t>(v >> s));
    }
}

// Reports success only if the stream opened and the whole write went through; an existing file is
// truncated.
bool Save(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Reflected CRC-32 as PNG uses it, with the table built once on first call. Inverting on entry and
// on exit lets a returned value be passed back as crc to continue over more bytes, while the
// default 0 starts a fresh checksum.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) {
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

// Writes the length, the four-byte type, the data and a CRC taken over type and data but not the
// length, as PNG requires; type must point at four characters.
void Chunk(Bytes& png, const char* type, const Bytes& data) {
    PutBe32(png, static_cast<std::uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    PutBe32(png, Crc32(body.data(), body.size()));
}

}  // namespace

bool WriteBmp(const std::string& path, const Canvas& canvas) {
    const int w = canvas.Width();
    const int h = canvas.Height();
    // Rows are padded to a multiple of four bytes: width 3 gives 9 colour bytes and a stride of
    // 12.
    const int stride = (w * 3 + 3) & ~3;
    const std::uint32_t imageSize = static_cast<std::uint32_t>(stride * h);
    Bytes b;
    b.push_back('B');
    b.push_back('M');
    // File size is the 14-byte file header plus the 40-byte info header (54) plus the pixel data;
    // 54 is also the pixel data offset two fields later.
    Put32(b, 54 + imageSize);
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, static_cast<std::uint32_t>(w));
    // A positive height marks the rows as stored bottom-up, which is why the pixel loop starts at
    // the last row.
    Put32(b, static_cast<std::uint32_t>(h));
    Put16(b, 1);
    Put16(b, 24);
    // No compression, then the image size, the two resolution fields and zero palette counts.
    Put32(b, 0);
    Put32(b, imageSize);
    Put32(b, 3780);
    Put32(b, 3780);
    Put32(b, 0);
    Put32(b, 0);
    // Rgb8 is read as three bytes per pixel with rows top to bottom; each pixel is written as
    // blue, green, red.
    const Bytes rgb = canvas.Rgb8();
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>((y * w + x) * 3);
            b.push_back(rgb[i + 2]);
            b.push_back(rgb[i + 1]);
            b.push_back(rgb[i]);
        }
        // Pads each row with zeros up to the stride.
        for (int p = w * 3; p < stride; ++p) {
            b.push_back(0);
        }
    }
    return Save(path, b);
}

namespace {

// Declared here because WriteIco uses it before its definition further down.
Bytes PngBytes(const Canvas& canvas);

Bytes DibIconImage(const Canvas& canvas) {
    const int w = canvas.Width();
    const int h = canvas.Height();
    // The AND mask has one bit per pixel, with rows padded to 32 bits: width 16 gives 4 bytes,
    // width 33 gives 8.
    const int maskStride = ((w + 31) / 32) * 4;
    Bytes b;
    Put32(b, 40);
    Put32(b, static_cast<std::uint32_t>(w));
    Put32(b, static_cast<std::uint32_t>(h * 2));  // colour image and mask, one above the other
    Put16(b, 1);
    Put16(b, 32);
    // No compression; the image size covers the colour pixels and the mask together.
    Put32(b, 0);
    Put32(b, static_cast<std::uint32_t>(w * h * 4 + maskStride * h));
    // Resolution and palette fields, left zero.
    for (int i = 0; i < 4; ++i) {
        Put32(b, 0);
    }
    const Bytes rgba = canvas.Rgba8();
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>((y * w + x) * 4);
            // Pixels go out as blue, green, red, alpha with rows bottom-up, like the BMP writer.
            b.insert(b.end(), {rgba[i + 2], rgba[i + 1], rgba[i], rgba[i + 3]});
        }
    }
    // A mask bit is set only for pixels whose alpha is 0, with the leftmost pixel in the highest
    // bit of each byte.
    for (int y = h - 1; y >= 0; --y) {
        Bytes row(static_cast<std::size_t>(maskStride), 0);
        for (int x = 0; x < w; ++x) {
            if (rgba[static_cast<std::size_t>((y * w + x) * 4 + 3)] == 0) {
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

}  // namespace

// Icon directory: reserved 0, type 1, the image count, then one 16-byte entry per image, followed
// by all image data in the same order.
bool WriteIco(const std::string& path, const std::vector<Canvas>& images) {
    Bytes b;
    Put16(b, 0);
    Put16(b, 1);
    Put16(b, static_cast<std::uint32_t>(images.size()));
    std::vector<Bytes> data;
    for (const Canvas& c : images) {
        // Image data is built first so each entry can carry its size and offset.
        data.push_back(c.Width() >= 256 ? PngBytes(c) : DibIconImage(c));
    }
    // The first image starts after the 6-byte header and the entries: with two images it starts at
    // 38.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // A byte cannot hold 256, so 0 stands for 256 in the width and height fields.
        b.push_back(static_cast<std::uint8_t>(images[i].Width() >= 256 ? 0 : images[i].Width()));
        b.push_back(static_cast<std::uint8_t>(images[i].Height() >= 256 ? 0 : images[i].Height()));
        // Palette count and reserved byte, then 1 plane and 32 bits per pixel.
        b.push_back(0);
        b.push_back(0);
        Put16(b, 1);
        Put16(b, 32);
        Put32(b, static_cast<std::uint32_t>(data[i].size()));
        Put32(b, offset);
        offset += static_cast<std::uint32_t>(data[i].size());
    }
    for (const Bytes& d : data) {
        b.insert(b.end(), d.begin(), d.end());
    }
    return Save(path, b);
}

bool WritePng(const std::string& path, const Canvas& canvas) {
    return Save(path, PngBytes(canvas));
}

namespace {

Bytes PngBytes(const Canvas& canvas) {
    const int w = canvas.Width();
    const int h = canvas.Height();
    const Bytes rgba = canvas.Rgba8();
    Bytes raw;
    // Each scanline gets filter type 0 (none) ahead of its w * 4 RGBA bytes.
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        const auto row = rgba.begin() + static_cast<std::ptrdiff_t>(y * w * 4);
        raw.insert(raw.end(), row, row + w * 4);
    }
    // zlib stream header. Each stored block holds at most 65535 bytes: a final-flag byte, the
    // length, its ones' complement, then the bytes unchanged. For 70000 bytes that is 65535 bytes
    // with flag 0, then 4465 bytes with flag 1. The do-while still emits one empty final block
    // when raw is empty.
    Bytes z = {0x78, 0x01};
    std::size_t pos = 0;
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        z.push_back(pos + n == raw.size() ? 1 : 0);
        Put16(z, static_cast<std::uint32_t>(n));
        Put16(z, static_cast<std::uint32_t>(~n & 0xFFFF));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                 raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed data, written big-endian after the last block.
    std::uint32_t s1 = 1, s2 = 0;
    for (std::uint8_t v : raw) {
        s1 = (s1 + v) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    PutBe32(z, (s2 << 16) | s1);

    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    PutBe32(ihdr, static_cast<std::uint32_t>(w));
    PutBe32(ihdr, static_cast<std::uint32_t>(h));
    // Bit depth 8 and colour type 6 (RGBA), then the default compression, filter and interlace
    // methods.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

}  // namespace
