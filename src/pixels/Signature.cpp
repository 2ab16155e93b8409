#include "pixels/Signature.h"

#include <array>

#include "pixels/Capture.h"

namespace {

// The step is affine over GF(2): complementing the register after each of m bytes is the same as
// running the plain CRC register over the m bytes and XOR-ing a constant that depends on m alone.
// So several bytes can go through one step of "slicing" tables (table k: a byte followed by k zero
// bytes), with that constant applied once per step.
constexpr int kSlices = 12;

using SliceTables = std::array<std::array<uint32_t, 256>, kSlices>;

constexpr SliceTables MakeSliceTables() {
    SliceTables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        t[0][i] = c;
    }
    for (int k = 1; k < kSlices; ++k) {
        for (uint32_t i = 0; i < 256; ++i) {
            t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
        }
    }
    return t;
}

constexpr SliceTables kSlice = MakeSliceTables();

// Complementing steps over m zero bytes from 0: the constant of an m-byte step.
constexpr std::array<uint32_t, kSlices + 1> MakeStepConstants() {
    std::array<uint32_t, kSlices + 1> k{};
    uint32_t v = 0;
    for (int m = 1; m <= kSlices; ++m) {
        v = ~(kSlice[0][v & 0xFF] ^ (v >> 8));
        k[m] = v;
    }
    return k;
}

constexpr std::array<uint32_t, kSlices + 1> kStep = MakeStepConstants();

inline uint32_t Byte(uint32_t v, int index) {
    return (v >> (8 * index)) & 0xFF;
}

// The register's four bytes, already XOR-ed with the first four input bytes, in an m-byte step.
inline uint32_t Head(uint32_t c, int m) {
    return kSlice[m - 1][Byte(c, 0)] ^ kSlice[m - 2][Byte(c, 1)] ^ kSlice[m - 3][Byte(c, 2)] ^
           kSlice[m - 4][Byte(c, 3)];
}

// Pixels are 0x00RRGGBB: their bytes in memory order are blue, green, red; the top byte is not signed.
inline uint32_t SignFourPixels(uint32_t c, const uint32_t* p) {
    c ^= (p[0] & 0xFFFFFF) | (p[1] << 24);
    return Head(c, 12) ^ kSlice[7][Byte(p[1], 1)] ^ kSlice[6][Byte(p[1], 2)] ^ kSlice[5][Byte(p[2], 0)] ^
           kSlice[4][Byte(p[2], 1)] ^ kSlice[3][Byte(p[2], 2)] ^ kSlice[2][Byte(p[3], 0)] ^ kSlice[1][Byte(p[3], 1)] ^
           kSlice[0][Byte(p[3], 2)] ^ kStep[12];
}

inline uint32_t SignPixels(uint32_t c, const uint32_t* p, int count) {
    switch (count) {
        case 3:
            c ^= (p[0] & 0xFFFFFF) | (p[1] << 24);
            return Head(c, 9) ^ kSlice[4][Byte(p[1], 1)] ^ kSlice[3][Byte(p[1], 2)] ^ kSlice[2][Byte(p[2], 0)] ^
                   kSlice[1][Byte(p[2], 1)] ^ kSlice[0][Byte(p[2], 2)] ^ kStep[9];
        case 2:
            c ^= (p[0] & 0xFFFFFF) | (p[1] << 24);
            return Head(c, 6) ^ kSlice[1][Byte(p[1], 1)] ^ kSlice[0][Byte(p[1], 2)] ^ kStep[6];
        case 1:
            c ^= p[0] & 0xFFFFFF;
            return kSlice[2][Byte(c, 0)] ^ kSlice[1][Byte(c, 1)] ^ kSlice[0][Byte(c, 2)] ^ (c >> 24) ^ kStep[3];
        default:
            return c;
    }
}

// One row of direct-colour pixels, as a 24-bit DIB row without its padding.
uint32_t SignRow(uint32_t c, const uint32_t* p, int width) {
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        c = SignFourPixels(c, p + x);
    }
    return SignPixels(c, p + x, width - x);
}

// The largest picture the pixel layer loads, as CxImage would.
constexpr int64_t kMaxPixels = int64_t{1} << 28;
// The largest rectangle CropBitmap copies.
constexpr int64_t kMaxCropPixels = int64_t{1} << 26;

}  // namespace

uint32_t SignBytes(std::span<const uint8_t> bytes, uint32_t value) {
    const uint8_t* p = bytes.data();
    size_t n = bytes.size();
    for (; n >= kSlices; n -= kSlices, p += kSlices) {
        value ^= static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                 (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
        uint32_t next = Head(value, kSlices) ^ kStep[kSlices];
        for (int i = 4; i < kSlices; ++i) {
            next ^= kSlice[kSlices - 1 - i][p[i]];
        }
        value = next;
    }
    for (; n > 0; --n, ++p) {
        value = ~(kSlice[0][(value ^ *p) & 0xFF] ^ (value >> 8));
    }
    return value;
}

bool RegionSignature(const Bitmap* bitmap, uint32_t& value) {
    if (!bitmap || bitmap->Empty() || int64_t{bitmap->Width()} * bitmap->Height() > kMaxPixels) {
        return false;
    }
    if (bitmap->IsPaletted()) {
        value = 0xFFFFFFFF;
        return true;
    }
    uint32_t sum = 0xFFFFFFFF;
    for (int y = 0; y < bitmap->Height(); ++y) {
        sum = SignRow(sum, bitmap->Row(y), bitmap->Width());
    }
    value = sum;
    return true;
}

uint32_t RegionSignatureInRect(WindowHandle window, int x1, int y1, int x2, int y2) {
    const Bitmap* snapshot = WindowSnapshot.get();
    // A rectangle wholly inside the game window's snapshot is signed in place, without a crop.
    const int64_t left = int64_t{x1} - WindowSnapshotOrigin.x;
    const int64_t top = int64_t{y1} - WindowSnapshotOrigin.y;
    const int64_t right = int64_t{x2} - WindowSnapshotOrigin.x;
    const int64_t bottom = int64_t{y2} - WindowSnapshotOrigin.y;
    if (snapshot && !snapshot->IsPaletted() && window != CurrentPlatform().DesktopWindow() &&
        SnapshotHolds(left, top, right, bottom) && (right - left + 1) * (bottom - top + 1) <= kMaxCropPixels) {
        uint32_t sum = 0xFFFFFFFF;
        for (int64_t y = top; y <= bottom; ++y) {
            sum = SignRow(sum, snapshot->Row(static_cast<int>(y)) + left, static_cast<int>(right - left + 1));
        }
        return sum;
    }
    const BitmapPtr capture = CaptureRect(window, x1, y1, x2, y2);
    uint32_t value = 0xFFFFFFFF;
    RegionSignature(capture.get(), value);
    return value;
}
