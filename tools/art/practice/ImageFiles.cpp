/*
 * Encodes top-down 0x00RRGGBB pixel buffers into complete BMP or PNG files in memory, and writes a
 * byte buffer to disk. The little-endian helpers serve the BMP headers and the deflate block
 * lengths, while the big-endian helper serves PNG chunk lengths, sizes and checksums. The PNG path
 * first builds scanlines, then wraps them in a zlib stream of stored blocks with an Adler-32
 * trailer, then emits the signature and the IHDR, IDAT and IEND chunks through PutChunk. Both
 * encoders read pixels as y * width + x, so the buffer must hold at least width * height entries.
 */
#include "ImageFiles.h"

#include <filesystem>
#include <fstream>

#include "Checksum.h"

namespace {

// Appends the low 16 bits of v, low byte first; any higher bits are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// PNG stores chunk lengths, image sizes and the Adler-32 value most significant byte first.
void Put32BigEndian(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// A chunk is a 4-byte length that counts only data, then the 4-byte type, the data, and a CRC over
// type plus data. So body gathers type and data once, and is used both for output and for the CRC.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    Put32BigEndian(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    // The PNG CRC is the plain CRC-32: the table steps with the usual complement at both ends.
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : body) crc = ~ChecksumBytes(&b, 1, crc);
    Put32BigEndian(out, ~crc);
}

}  // namespace

std::vector<uint8_t> EncodeBmp24(const std::vector<uint32_t>& pixels, int width, int height) {
    // Each BMP row is padded to a multiple of 4 bytes. For example, width 5 gives 15 + 3 = 18, and
    // masking down gives a stride of 16 with one pad byte.
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t imageSize = stride * static_cast<uint32_t>(height);
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    // The file size is the 14-byte file header plus the 40-byte info header (54) plus the pixel
    // rows. The next three fields are reserved zero, the pixel offset 54, and the info header size
    // 40.
    Put32(out, 54 + imageSize);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    // A positive height means the rows are stored bottom-up, which is why the loop below starts at
    // height - 1.
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    // Compression 0 is uncompressed RGB. 2835 pixels per metre on each axis is about 72 dpi. The
    // two zero fields mean no palette and that all colours are important.
    Put32(out, 0);
    Put32(out, imageSize);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = height - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
            // 0x00RRGGBB puts blue in the low byte, so pushing p, p >> 8 and p >> 16 writes the B,
            // G, R order that BMP expects.
            out.push_back(static_cast<uint8_t>(p));
            out.push_back(static_cast<uint8_t>(p >> 8));
            out.push_back(static_cast<uint8_t>(p >> 16));
        }
        while (out.size() - start < stride) out.push_back(0);
    }
    return out;
}

std::vector<uint8_t> EncodePng(const std::vector<uint32_t>& pixels, int width, int height) {
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(height) * (static_cast<std::size_t>(width) * 3 + 1));
    for (int y = 0; y < height; ++y) {
        // Each PNG scanline starts with filter type 0 (none), so every row is 3 * width + 1 bytes,
        // matching the reserve above.
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
            raw.push_back(static_cast<uint8_t>(p >> 16));
            raw.push_back(static_cast<uint8_t>(p >> 8));
            raw.push_back(static_cast<uint8_t>(p));
        }
    }
    // The zlib header selects deflate with a 32K window. 0x7801 is a multiple of 31, as the header
    // check requires.
    std::vector<uint8_t> z{0x78, 0x01};
    std::size_t pos = 0;
    // A do-while emits at least one block, so an empty image still gets one final empty stored
    // block. Each header byte sets BFINAL only on the last block, with BTYPE 00 (stored), followed
    // by LEN and its one's complement NLEN, both little-endian. Blocks hold at most 65535 bytes.
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        z.push_back(pos + n == raw.size() ? 1 : 0);
        Put16(z, static_cast<uint32_t>(n));
        Put16(z, static_cast<uint32_t>(~n & 0xFFFF));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                 raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes. For raw {0, 1, 2}, a goes 1, 2, 4 and b goes 1, 3, 7,
    // giving 0x00070004.
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    Put32BigEndian(z, b << 16 | a);

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> ihdr;
    Put32BigEndian(ihdr, static_cast<uint32_t>(width));
    Put32BigEndian(ihdr, static_cast<uint32_t>(height));
    // Bit depth 8 and colour type 2 (truecolour RGB), then compression, filter and interlace
    // methods, all 0.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    PutChunk(out, "IHDR", ihdr);
    PutChunk(out, "IDAT", z);
    PutChunk(out, "IEND", {});
    return out;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    const std::filesystem::path p(path);
    // Any error from creating the folder is ignored here. It surfaces when the open below fails.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream state after write tells whether every byte was accepted.
    return static_cast<bool>(f);
}
