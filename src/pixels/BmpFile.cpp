/*
 * Turns BMP bytes, from a file or from the program's embedded resources, into Bitmap objects, and
 * writes a bitmap back out through CxImage. DecodeBmp checks the headers, the palette and the
 * pixel area against the byte count before it allocates anything. It then copies each stored row
 * into the bitmap's top-down rows: rows of up to 24 bits go through UnpackDibRow, and 32-bit rows
 * are read word by word with one shift per channel. Every failure returns null through Fail, which
 * also fills the optional error text.
 */
#include "pixels/BmpFile.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "resources/Resources.h"
#include "pixels/CxImage.h"

namespace {

// These caps, 2^28 pixels and 2^30 file bytes, keep a header from demanding an enormous
// allocation.
constexpr uint64_t kMaxPixels = uint64_t{1} << 28;
constexpr std::streamsize kMaxFileBytes = std::streamsize{1} << 30;

// Little-endian reads, as BMP stores its fields. They do not check bounds, so each caller must
// already know the bytes exist.
uint16_t Get16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint32_t Get32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// The compression code meaning the header declares its channel masks.
constexpr uint32_t kBitFields = 3;

// Shift of a channel mask that covers one whole byte; -1 for any other mask.
int MaskShift(uint32_t mask) {
    // For example, 0x00FF0000 gives 16 and 0x000000FF gives 0, while 0x0000FFFF matches no shift
    // and gives -1.
    for (int shift = 0; shift <= 24; shift += 8) {
        if (mask == (0xFFu << shift)) {
            return shift;
        }
    }
    return -1;
}

BitmapPtr Fail(std::string* error, const char* why) {
    if (error) {
        *error = why;
    }
    return nullptr;
}

}  // namespace

BitmapPtr DecodeBmp(std::span<const uint8_t> bytes, std::string* error) {
    // The 14-byte file header plus the smallest 40-byte info header must be present, so every
    // fixed field read below, up to offset 50, exists.
    if (bytes.size() < 14 + 40) {
        return Fail(error, "file too short for a bitmap header");
    }
    if (bytes[0] != 'B' || bytes[1] != 'M') {
        return Fail(error, "not a BMP file");
    }
    const uint64_t pixelOffset = Get32(bytes, 10);
    const uint32_t headerSize = Get32(bytes, 14);
    // The palette starts right after the info header, so that header must fit inside the file.
    if (headerSize < 40 || headerSize > 1024 || 14ull + headerSize > bytes.size()) {
        return Fail(error, "unsupported bitmap header");
    }
    const auto width = static_cast<int32_t>(Get32(bytes, 18));
    const auto rawHeight = static_cast<int32_t>(Get32(bytes, 22));
    const uint16_t planes = Get16(bytes, 26);
    const uint16_t bitCount = Get16(bytes, 28);
    const uint32_t compression = Get32(bytes, 30);
    // A colour count of 0 means a full palette, which is filled in below for paletted depths.
    uint32_t colours = Get32(bytes, 46);
    if (planes != 1) {
        return Fail(error, "bad plane count");
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) {
        return Fail(error, "unsupported bit depth");
    }
    // 32-bit files from image editors often declare their channel masks (BI_BITFIELDS); any masks
    // of whole bytes are read, anything else compressed is refused.
    int shifts[3] = {16, 8, 0};
    // The three masks follow the 40-byte header at offsets 54, 58 and 62. A bitfields file that is
    // too short, or not 32-bit, falls to the else branch and is refused as compressed. The masks
    // 0x00FF0000, 0x0000FF00 and 0x000000FF give back the default shifts 16, 8 and 0.
    if (compression == kBitFields && bitCount == 32 && bytes.size() >= 14 + 40 + 12) {
        for (int c = 0; c < 3; ++c) {
            const uint32_t mask = Get32(bytes, 54 + 4 * c);
            const int shift = MaskShift(mask);
            if (shift < 0) {
                return Fail(error, "unsupported channel masks");
            }
            shifts[c] = shift;
        }
    } else if (compression != 0) {
        return Fail(error, "compressed bitmaps are not supported");
    }
    // INT32_MIN is refused because negating it for a top-down picture would overflow.
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) {
        return Fail(error, "bad picture size");
    }
    const bool topDown = rawHeight < 0;
    const int32_t height = topDown ? -rawHeight : rawHeight;
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kMaxPixels) {
        return Fail(error, "picture too large");
    }
    const bool paletted = bitCount <= 8;
    // For example, 4 bits allow 16 entries and 8 bits allow 256.
    const uint32_t maxColours = paletted ? (1u << bitCount) : 0;
    if (paletted) {
        if (colours == 0) {
            colours = maxColours;
        }
        if (colours > maxColours) {
            return Fail(error, "bad palette size");
        }
    }
    const uint64_t paletteOffset = 14ull + headerSize;
    const uint64_t paletteBytes = paletted ? 4ull * colours : 0;
    if (paletteOffset + paletteBytes > bytes.size()) {
        return Fail(error, "truncated palette");
    }
    // Rows are padded to 4 bytes, but the last row only needs its pixel bytes. For example, width
    // 10 at 24 bits is 240 bits, giving a stride of 32 bytes, while the last row needs 30 bytes.
    const uint64_t stride = ((static_cast<uint64_t>(width) * bitCount + 31) / 32) * 4;
    const uint64_t lastRowBytes = (static_cast<uint64_t>(width) * bitCount + 7) / 8;
    // Comparing pixelOffset with the size first keeps the subtraction below from wrapping.
    if (pixelOffset < paletteOffset || pixelOffset > bytes.size() ||
        bytes.size() - pixelOffset < stride * (height - 1) + lastRowBytes) {
        return Fail(error, "truncated pixel data");
    }

    // Paletted pictures keep their depth; 24-bit and 32-bit input both become 24-bit pixels.
    auto bitmap = std::make_unique<Bitmap>(width, height, paletted ? bitCount : 24);
    if (paletted) {
        std::vector<uint32_t>& palette = bitmap->Palette();
        // Palette entries past the declared count stay 0.
        std::fill(palette.begin(), palette.end(), 0);
        for (uint32_t i = 0; i < colours; ++i) {
            const size_t at = paletteOffset + 4 * i;
            // Each entry is stored as blue, green, red and a reserved byte, and is packed here as
            // 0x00RRGGBB.
            palette[i] =
                (static_cast<uint32_t>(bytes[at + 2]) << 16) | (static_cast<uint32_t>(bytes[at + 1]) << 8) | bytes[at];
        }
    }
    for (int32_t y = 0; y < height; ++y) {
        // A bottom-up file stores its bottom row first. With a height of 3, output row 0 reads
        // stored row 2.
        const int32_t stored = topDown ? y : height - 1 - y;
        uint32_t* out = bitmap->Row(y);
        if (bitCount != 32) {
            UnpackDibRow(bytes.data() + pixelOffset + stride * stored, bitCount, width, out);
            continue;
        }
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t v = Get32(bytes, pixelOffset + stride * stored + 4 * static_cast<size_t>(x));
            // Each channel is taken from the byte its mask named and repacked as 0x00RRGGBB.
            out[x] = (((v >> shifts[0]) & 0xFF) << 16) | (((v >> shifts[1]) & 0xFF) << 8) | ((v >> shifts[2]) & 0xFF);
        }
    }
    return bitmap;
}

// The caller must supply width output slots and enough input bytes for one stored row. Any depth
// other than 24, 8 or 4 is unpacked as 1 bit per pixel.
void UnpackDibRow(const uint8_t* in, int bitCount, int width, uint32_t* out) {
    switch (bitCount) {
        case 24:
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = in + static_cast<size_t>(x) * 3;
                out[x] = (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
            }
            break;
        case 8:
            for (int x = 0; x < width; ++x) {
                out[x] = in[x];
            }
            break;
        case 4:
            for (int x = 0; x < width; ++x) {
                // Even x takes the high nibble. For example, x = 3 reads the low nibble of byte 1.
                out[x] = (in[x / 2] >> ((x % 2) ? 0 : 4)) & 0x0F;
            }
            break;
        default:
            for (int x = 0; x < width; ++x) {
                // For example, x = 9 reads bit 6 of byte 1.
                out[x] = (in[x / 8] >> (7 - x % 8)) & 0x01;
            }
            break;
    }
}

BitmapPtr ReadBmpFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Fail(error, "cannot open the file");
    }
    // The size comes from seeking to the end. tellg gives -1 when that fails, and the check below
    // refuses it.
    in.seekg(0, std::ios::end);
    const std::streamsize size = in.tellg();
    if (size < 0 || size > kMaxFileBytes) {
        return Fail(error, "cannot read the file");
    }
    in.seekg(0, std::ios::beg);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        return Fail(error, "cannot read the file");
    }
    return DecodeBmp(bytes, error);
}

BitmapPtr LoadResourceBitmap(int id) {
    const std::span<const unsigned char> bytes = FindResource(ResourceKind::bitmap, id);
    if (bytes.empty()) {
        return nullptr;
    }
    return DecodeBmp(bytes);
}

bool SaveBitmapAsBmp(const Bitmap* bitmap, const std::string& path) {
    CxImage image;
    if (!image.LoadFromBitmap(bitmap)) {
        return false;
    }
    return image.SaveBmp(path);
}
