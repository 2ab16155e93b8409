/*
 * Computes the region checksum with a CRC-32 table built at compile time. ChecksumPixels feeds
 * each pixel's low three bytes through ChecksumBytes in blue, green, red order, starting from all
 * ones.
 */
#include "Checksum.h"

#include <array>

namespace {

// Reflected CRC-32 table, one entry per byte value.
constexpr std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

}  // namespace

uint32_t ChecksumBytes(const uint8_t* data, std::size_t size, uint32_t value) {
    // The complement after each step means the returned value can be passed back in to continue
    // over more bytes.
    for (std::size_t i = 0; i < size; ++i) value = ~(kTable[(value ^ data[i]) & 0xFFu] ^ (value >> 8));
    return value;
}

uint32_t ChecksumPixels(const uint32_t* pixels, int width, int height, int stride) {
    uint32_t value = 0xFFFFFFFFu;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // stride counts pixels, not bytes, and the top byte of each pixel is ignored.
            const uint32_t p = pixels[static_cast<std::size_t>(y) * stride + x];
            const uint8_t bgr[3] = {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8),
                                    static_cast<uint8_t>(p >> 16)};
            value = ChecksumBytes(bgr, 3, value);
        }
    }
    return value;
}
