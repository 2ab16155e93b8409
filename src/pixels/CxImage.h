#pragma once

#include <cstdint>
#include <string>

#include "platform/Bitmap.h"

class CxFile;

// The 40-byte Windows bitmap info header, field for field.
struct BitmapInfoHeader {
    uint32_t biSize = 0;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 0;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;

    static constexpr uint32_t kSize = 40;
    // Little-endian, as stored in a DIB block and a BMP file.
    void WriteTo(uint8_t* out) const;
};

// A pixel or palette colour as a DIB stores it.
struct RgbQuad {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;
    bool SameColour(const RgbQuad& o) const { return blue == o.blue && green == o.green && red == o.red; }
};

// A device-independent picture in one heap block: info header, palette, then the pixel rows stored
// bottom-up (row 0 is the bottom row), blue-green-red, each row padded to a multiple of 4 bytes.
// Depths: 1, 4 and 8 bits (paletted) or 24 bits.
class CxImage {
public:
    CxImage();
    virtual ~CxImage();
    CxImage(const CxImage&) = delete;
    CxImage& operator=(const CxImage&) = delete;

    // Frees any previous block; requested depths map to 1, 4, 8 or 24 bits. Null on failure (the
    // last error says why), leaving the image empty.
    uint8_t* Create(int width, int height, int bitCount);
    // Replaces the content with the bitmap's pixels (paletted bitmaps keep their palette).
    bool LoadFromBitmap(const Bitmap* bitmap);
    void Destroy();

    bool IsValid() const { return m_pDib != nullptr; }
    int Width() const { return m_head.biWidth; }
    int Height() const { return m_head.biHeight; }
    int RowStride() const { return static_cast<int>(m_effWidth); }
    int BitCount() const { return m_head.biBitCount; }
    bool IsPaletted() const { return m_head.biClrUsed != 0; }
    int PaletteEntries() const { return static_cast<int>(m_head.biClrUsed); }
    const BitmapInfoHeader& Header() const { return m_head; }

    // Start of a stored row (0 is the bottom row of the picture); null outside the image.
    uint8_t* RowBits(int row);
    const uint8_t* RowBits(int row) const;

    // x, y in stored order (y = 0 is the bottom row); black outside the image.
    RgbQuad PixelAt(int x, int y) const;
    // Ignored outside the image. Paletted images store the nearest palette entry.
    void SetPixelAt(int x, int y, RgbQuad colour);

    RgbQuad PaletteColour(int index) const;
    void SetPaletteColour(int index, RgbQuad colour);

    // A new bitmap holding the picture (paletted images keep depth and palette); null when empty.
    BitmapPtr ToBitmap() const;

    static constexpr int kFormatBmp = 1;
    bool Encode(CxFile* file, int format);
    // Writes the picture as a BMP file. The file appears complete or not at all: an existing file at
    // the path is replaced only once the new one has been written.
    bool SaveBmp(const std::string& path);

    const std::string& LastError() const { return m_lastError; }

    // The whole block: header copy, palette, rows.
    uint8_t* DibBlock() { return m_pDib; }
    const uint8_t* DibBlock() const { return m_pDib; }
    uint32_t DibSize() const;

    static constexpr int32_t kResolution = 3780;  // pixels per metre: 96 dots per inch

protected:
    // Makes this image a view of another image's block, as the encoder uses it; the view never
    // frees the block.
    void Ghost(const CxImage& owner);

    uint8_t* Palette() { return m_pDib ? m_pDib + BitmapInfoHeader::kSize : nullptr; }
    const uint8_t* Palette() const { return m_pDib ? m_pDib + BitmapInfoHeader::kSize : nullptr; }
    uint8_t NearestIndex(RgbQuad colour);

    uint8_t* m_pDib = nullptr;
    BitmapInfoHeader m_head;
    uint32_t m_effWidth = 0;
    uint8_t* m_pBits = nullptr;
    const CxImage* m_borrowedFrom = nullptr;
    std::string m_lastError;

private:
    bool m_lookupValid = false;
    RgbQuad m_lookupColour;
    uint8_t m_lookupIndex = 0;
};
