/*
 * Computes 32-bit signatures of pixel regions. A 256-entry table built at compile time drives a
 * byte-at-a-time fold in SignBytes, and RegionSignature runs every row of a 24-bit image through
 * it in turn. RegionSignatureInRect captures a window rectangle first.
 */
#include "screen/Signature.h"

#include <array>

#include "screen/Capture.h"
#include "screen/CxImage.h"

namespace {

// Entry i is i shifted right eight times, XORed with the constant after each shift that drops a
// set bit.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

uint32_t SignBytes(std::span<const uint8_t> bytes, uint32_t value) {
    for (const uint8_t b : bytes) {
        // The low byte of value XOR the input byte picks the entry; the result is complemented
        // after every byte.
        value = ~(kCrcTable[(value ^ b) & 0xFF] ^ (value >> 8));
    }
    return value;
}

bool RegionSignature(const Bitmap* bitmap, uint32_t& value) {
    CxImage image;
    if (!image.LoadFromBitmap(bitmap)) {
        return false;
    }
    if (image.IsPaletted()) {
        // Every paletted image signs as 0xFFFFFFFF, the same value RegionSignatureInRect returns
        // when the capture cannot be loaded.
        value = 0xFFFFFFFF;
        return true;
    }
    uint32_t sum = 0xFFFFFFFF;
    const size_t rowBytes = static_cast<size_t>(image.Width()) * 3;
    // RowBits counts rows from the bottom, so this walks from the top row down, signing width × 3
    // bytes of each.
    for (int row = image.Height() - 1; row >= 0; --row) {
        sum = SignBytes({image.RowBits(row), rowBytes}, sum);
    }
    value = sum;
    return true;
}

uint32_t RegionSignatureInRect(WindowHandle window, int x1, int y1, int x2, int y2) {
    const BitmapPtr capture = CaptureRect(window, x1, y1, x2, y2);
    uint32_t value = 0xFFFFFFFF;
    RegionSignature(capture.get(), value);
    return value;
}
