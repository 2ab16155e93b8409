/*
 * Keeps a picture as one DIB block: a header copy, then the palette, then bottom-up rows padded to
 * four bytes. Create lays out the block, and the accessors locate rows, pixels and palette entries
 * in it. LoadFromBitmap and ToBitmap convert to and from a top-down platform bitmap, flipping row
 * order and repacking colours. SetPixelAt on paletted images goes through a one-entry
 * nearest-colour cache that palette changes and block replacement clear. Encoding hands the block
 * to a BMP encoder that views it without owning it, and SaveBmp writes through a temporary file
 * that is then renamed over the target.
 */
#include "pixels/CxImage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "pixels/BmpFile.h"
#include "pixels/CxIOFile.h"
#include "pixels/CxImageBMP.h"

namespace {

// Little-endian, low byte first; for example Put32 of 40 gives the bytes 0x28, 0, 0, 0.
void Put16(uint8_t* out, uint16_t v) {
    out[0] = static_cast<uint8_t>(v);
    out[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

// The largest picture the pixel layer accepts: far above any screen, far below what overflows.
constexpr uint64_t kMaxPixels = uint64_t{1} << 28;

}  // namespace

// Offsets follow the 40-byte header layout; signed fields are stored as their two's complement bit
// pattern.
void BitmapInfoHeader::WriteTo(uint8_t* out) const {
    Put32(out, biSize);
    Put32(out + 4, static_cast<uint32_t>(biWidth));
    Put32(out + 8, static_cast<uint32_t>(biHeight));
    Put16(out + 12, biPlanes);
    Put16(out + 14, biBitCount);
    Put32(out + 16, biCompression);
    Put32(out + 20, biSizeImage);
    Put32(out + 24, static_cast<uint32_t>(biXPelsPerMeter));
    Put32(out + 28, static_cast<uint32_t>(biYPelsPerMeter));
    Put32(out + 32, biClrUsed);
    Put32(out + 36, biClrImportant);
}

// Resolution set here survives Create, which resets every other header field.
CxImage::CxImage() {
    m_head.biXPelsPerMeter = kResolution;
    m_head.biYPelsPerMeter = kResolution;
}

CxImage::~CxImage() {
    Destroy();
}

// A ghost view must not free its owner's block; pointers and the colour cache are cleared either
// way, so later calls see an empty image.
void CxImage::Destroy() {
    if (!m_borrowedFrom) {
        delete[] m_pDib;
    }
    m_pDib = nullptr;
    m_pBits = nullptr;
    m_borrowedFrom = nullptr;
    m_lookupValid = false;
}

uint8_t* CxImage::Create(int width, int height, int bitCount) {
    Destroy();
    // The resolution is the only header state carried over a re-create.
    const int32_t xRes = m_head.biXPelsPerMeter;
    const int32_t yRes = m_head.biYPelsPerMeter;
    m_head = BitmapInfoHeader();
    m_head.biXPelsPerMeter = xRes;
    m_head.biYPelsPerMeter = yRes;
    m_effWidth = 0;
    // Destroy has already run, so an invalid size leaves the image empty with a zeroed header.
    if (width <= 0 || height <= 0) {
        m_lastError = "CxImage::Create : width and height must be greater than zero";
        return nullptr;
    }
    // Example: 2 becomes 4, 16 or 32 becomes 24, and 0 or less becomes 1.
    bitCount = bitCount <= 1 ? 1 : bitCount <= 4 ? 4 : bitCount <= 8 ? 8 : 24;
    // Rows round up to whole 32-bit words: 3 pixels at 24 bits are 9 bytes padded to 12, and 10
    // pixels at 1 bit take 4 bytes.
    const uint64_t stride = ((static_cast<uint64_t>(width) * bitCount + 31) / 32) * 4;
    // Paletted depths get a full palette of 2, 16 or 256 entries; 24 bits has none.
    const uint32_t entries = bitCount == 24 ? 0 : (1u << bitCount);
    const uint64_t total = BitmapInfoHeader::kSize + 4ull * entries + stride * height;
    // Both sides are positive, so their 64-bit product cannot overflow. The 2^28-pixel cap also
    // keeps the image size below 2^32 bytes even at 24 bits, so the narrowing casts below are
    // exact.
    if (static_cast<uint64_t>(width) * height > kMaxPixels) {
        m_lastError = "CxImage::Create can't allocate memory";
        return nullptr;
    }
    // The value-initialising brackets zero the block. LoadFromBitmap depends on this when it ORs
    // packed indices into rows, and it also makes the initial palette all black.
    m_pDib = new (std::nothrow) uint8_t[total]();
    if (!m_pDib) {
        m_lastError = "CxImage::Create can't allocate memory";
        return nullptr;
    }
    m_head.biSize = BitmapInfoHeader::kSize;
    m_head.biWidth = width;
    m_head.biHeight = height;
    m_head.biPlanes = 1;
    m_head.biBitCount = static_cast<uint16_t>(bitCount);
    m_head.biCompression = 0;
    m_head.biSizeImage = static_cast<uint32_t>(stride * height);
    m_head.biClrUsed = entries;
    m_head.biClrImportant = 0;
    m_effWidth = static_cast<uint32_t>(stride);
    m_pBits = m_pDib + BitmapInfoHeader::kSize + 4ull * entries;
    // The header copy at the block's start is what DibBlock and the encoder hand out.
    m_head.WriteTo(m_pDib);
    return m_pDib;
}

// Example: 2 by 2 at 24 bits has 8-byte rows, so 40 + 0 + 16 = 56 bytes.
uint32_t CxImage::DibSize() const {
    return m_pDib ? BitmapInfoHeader::kSize + 4 * m_head.biClrUsed + m_head.biSizeImage : 0;
}

bool CxImage::LoadFromBitmap(const Bitmap* bitmap) {
    // Clearing first means a null bitmap or a failed Create leaves the image empty rather than
    // holding the old picture.
    Destroy();
    if (!bitmap) {
        return false;
    }
    // Depths above 8 bits become 24, so a 32-bit bitmap takes the unpaletted branch.
    if (!Create(bitmap->Width(), bitmap->Height(), bitmap->BitsPerPixel())) {
        return false;
    }
    const int w = Width();
    const int h = Height();
    if (!IsPaletted()) {
        for (int y = 0; y < h; ++y) {
            const uint32_t* in = bitmap->Row(y);
            // The bitmap is top-down and the block bottom-up, so source row y lands in stored row
            // h - 1 - y.
            uint8_t* out = RowBits(h - 1 - y);
            for (int x = 0; x < w; ++x) {
                const uint32_t v = in[x];
                // Input pixels are 0x00RRGGBB: the low byte is blue, matching the stored
                // blue-green-red order.
                out[3 * x] = static_cast<uint8_t>(v);
                out[3 * x + 1] = static_cast<uint8_t>(v >> 8);
                out[3 * x + 2] = static_cast<uint8_t>(v >> 16);
            }
        }
        return true;
    }
    const std::vector<uint32_t>& palette = bitmap->Palette();
    const int entries = PaletteEntries();
    // Only entries both sides have are copied; the rest stay black from the zeroed block.
    for (int i = 0; i < entries && i < static_cast<int>(palette.size()); ++i) {
        const uint32_t c = palette[i];
        SetPaletteColour(i, {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16), 0});
    }
    const int bits = BitCount();
    // Strips high bits so an index never exceeds the palette: the mask is 0x0F at 4 bits and 1 at
    // 1 bit.
    const uint32_t mask = static_cast<uint32_t>(entries - 1);
    for (int y = 0; y < h; ++y) {
        const uint32_t* in = bitmap->Row(y);
        uint8_t* out = RowBits(h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const uint32_t index = in[x] & mask;
            if (bits == 8) {
                out[x] = static_cast<uint8_t>(index);
            } else if (bits == 4) {
                // Even x goes in the high nibble (x = 0 shifts by 4, x = 1 by 0). Bits are ORed,
                // so this needs the zeroed rows.
                out[x / 2] |= static_cast<uint8_t>(index << ((x % 2) ? 0 : 4));
            } else {
                // Leftmost pixel in the top bit: x = 0 is bit 7 and x = 7 is bit 0.
                out[x / 8] |= static_cast<uint8_t>(index << (7 - x % 8));
            }
        }
    }
    return true;
}

uint8_t* CxImage::RowBits(int row) {
    if (!m_pDib || row < 0 || row >= m_head.biHeight) {
        return nullptr;
    }
    // Rows are stepped by the padded stride, not by width times depth.
    return m_pBits + static_cast<size_t>(row) * m_effWidth;
}

const uint8_t* CxImage::RowBits(int row) const {
    // Reuses the bounds checks; the non-const overload only computes a pointer.
    return const_cast<CxImage*>(this)->RowBits(row);
}

RgbQuad CxImage::PaletteColour(int index) const {
    if (!m_pDib || index < 0 || index >= PaletteEntries()) {
        return {};
    }
    const uint8_t* p = Palette() + 4 * index;
    // Entries are stored blue, green, red, unused; the unused byte always reads back as 0.
    return {p[0], p[1], p[2], 0};
}

void CxImage::SetPaletteColour(int index, RgbQuad colour) {
    if (!m_pDib || index < 0 || index >= PaletteEntries()) {
        return;
    }
    uint8_t* p = Palette() + 4 * index;
    p[0] = colour.blue;
    p[1] = colour.green;
    p[2] = colour.red;
    p[3] = 0;
    // A changed palette can change which entry is nearest, so the cached lookup is dropped.
    m_lookupValid = false;
}

RgbQuad CxImage::PixelAt(int x, int y) const {
    const uint8_t* row = RowBits(y);
    if (!row || x < 0 || x >= Width()) {
        return {};
    }
    switch (BitCount()) {
        case 24:
            return {row[3 * x], row[3 * x + 1], row[3 * x + 2], 0};
        case 8:
            return PaletteColour(row[x]);
        case 4:
            // Same nibble and bit order as the packing in LoadFromBitmap and SetPixelAt.
            return PaletteColour((row[x / 2] >> ((x % 2) ? 0 : 4)) & 0x0F);
        default:
            return PaletteColour((row[x / 8] >> (7 - x % 8)) & 0x01);
    }
}

uint8_t CxImage::NearestIndex(RgbQuad colour) {
    // One-entry cache: repeated calls with one colour skip the palette scan.
    if (m_lookupValid && m_lookupColour.SameColour(colour)) {
        return m_lookupIndex;
    }
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < PaletteEntries(); ++i) {
        const RgbQuad p = PaletteColour(i);
        const long db = p.blue - colour.blue;
        const long dg = p.green - colour.green;
        const long dr = p.red - colour.red;
        // Squared distance over blue, green and red. With black and white entries, grey 200 scores
        // 120000 against 9075, so white wins.
        const long distance = db * db + dg * dg + dr * dr;
        // Strict less-than keeps the lowest index on a tie, and an exact match ends the scan
        // early.
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
            if (distance == 0) {
                break;
            }
        }
    }
    m_lookupValid = true;
    m_lookupColour = colour;
    m_lookupIndex = static_cast<uint8_t>(best);
    return m_lookupIndex;
}

void CxImage::SetPixelAt(int x, int y, RgbQuad colour) {
    uint8_t* row = RowBits(y);
    if (!row || x < 0 || x >= Width()) {
        return;
    }
    if (BitCount() == 24) {
        row[3 * x] = colour.blue;
        row[3 * x + 1] = colour.green;
        row[3 * x + 2] = colour.red;
        return;
    }
    const uint8_t index = NearestIndex(colour);
    switch (BitCount()) {
        case 8:
            row[x] = index;
            break;
        case 4: {
            const int shift = (x % 2) ? 0 : 4;
            // Clears this pixel's nibble before ORing in the index, so the neighbouring pixel is
            // untouched.
            row[x / 2] = static_cast<uint8_t>((row[x / 2] & ~(0x0F << shift)) | (index << shift));
            break;
        }
        default: {
            const int shift = 7 - x % 8;
            // Only the low bit of the index fits one pixel.
            row[x / 8] = static_cast<uint8_t>((row[x / 8] & ~(1 << shift)) | ((index & 1) << shift));
            break;
        }
    }
}

BitmapPtr CxImage::ToBitmap() const {
    if (!m_pDib) {
        return nullptr;
    }
    const int w = Width();
    const int h = Height();
    auto bitmap = std::make_unique<Bitmap>(w, h, BitCount());
    if (IsPaletted()) {
        std::vector<uint32_t>& palette = bitmap->Palette();
        palette.resize(PaletteEntries());
        for (int i = 0; i < PaletteEntries(); ++i) {
            const RgbQuad c = PaletteColour(i);
            // Packs back into 0x00RRGGBB, the reverse of LoadFromBitmap's palette copy.
            palette[i] = (static_cast<uint32_t>(c.red) << 16) | (static_cast<uint32_t>(c.green) << 8) | c.blue;
        }
    }
    for (int y = 0; y < h; ++y) {
        // Flips back: output row y reads stored row h - 1 - y.
        UnpackDibRow(RowBits(h - 1 - y), BitCount(), w, bitmap->Row(y));
    }
    return bitmap;
}

void CxImage::Ghost(const CxImage& owner) {
    // This image's own block is freed before it starts viewing the owner's. The pointers are
    // shared, not copied, so the owner's block must stay alive while the view is used.
    Destroy();
    m_pDib = owner.m_pDib;
    m_head = owner.m_head;
    m_effWidth = owner.m_effWidth;
    m_pBits = owner.m_pBits;
    // Marks the view, so Destroy, including the one run on destruction, leaves the owner's block
    // alone.
    m_borrowedFrom = &owner;
}

bool CxImage::Encode(CxFile* file, int format) {
    if (format != kFormatBmp) {
        m_lastError = "Encode: Unknown format";
        return false;
    }
    // The encoder is a temporary view of this block; it keeps its own error text, which is copied
    // back on failure.
    CxImageBMP encoder;
    encoder.Ghost(*this);
    const bool ok = encoder.Encode(file);
    if (!ok) {
        m_lastError = encoder.LastError();
    }
    return ok;
}

bool CxImage::SaveBmp(const std::string& path) {
    namespace fs = std::filesystem;
    // Written beside the target under a fresh name, then moved over it, so that a failed write
    // never leaves a half file in place of the user's one.
    std::string temporary;
    std::FILE* stream = nullptr;
    // Names .part0 to .part99 are tried. The x mode fails with EEXIST when a name is taken, and
    // only that error moves on to the next name.
    for (int attempt = 0; attempt < 100 && !stream; ++attempt) {
        temporary = path + ".part" + std::to_string(attempt);
        stream = std::fopen(temporary.c_str(), "wbx");
        if (!stream && errno != EEXIST) {
            break;
        }
    }
    if (!stream) {
        m_lastError = "can't create file";
        return false;
    }
    bool ok;
    {
        // Built around a caller-opened stream, the wrapper never closes it, so the fclose below
        // runs exactly once.
        CxIOFile file(stream);
        // Flush makes buffered write errors show before the stream is closed.
        ok = Encode(&file, kFormatBmp) && file.Flush();
    }
    // fclose can also report a late write failure, so its result joins ok.
    ok = (std::fclose(stream) == 0) && ok;
    std::error_code error;
    if (ok) {
        // The error_code overloads keep filesystem failures from throwing; rename replaces an
        // existing target.
        fs::rename(temporary, path, error);
        ok = !error;
    }
    if (!ok) {
        // Any failure removes the temporary, and the file at the path is not touched.
        fs::remove(temporary, error);
    }
    return ok;
}
