/*
 * Writes a BMP file: a 14-byte file header followed by the image's whole DIB block, unchanged.
 */
#include "pixels/CxImageBMP.h"

#include "pixels/CxFile.h"

CxImageBMP::~CxImageBMP() = default;

bool CxImageBMP::Encode(CxFile* file) {
    if (!file) {
        m_lastError = "null file handler";
        return false;
    }
    if (!m_pDib) {
        m_lastError = "null image!!!";
        return false;
    }
    // Refreshes the header copy in the block so it matches m_head before it is written.
    m_head.WriteTo(m_pDib);
    // Example: 2 by 2 at 24 bits gives 14 + 40 + 0 = 54 header bytes and a 70-byte file.
    const uint32_t headerBytes = 14 + BitmapInfoHeader::kSize + 4 * m_head.biClrUsed;
    const uint32_t fileSize = headerBytes + m_head.biSizeImage;
    uint8_t fileHeader[14] = {'B', 'M'};
    for (int i = 0; i < 4; ++i) {
        fileHeader[2 + i] = static_cast<uint8_t>(fileSize >> (8 * i));
        fileHeader[10 + i] = static_cast<uint8_t>(headerBytes >> (8 * i));
    }
    if (file->Write(fileHeader, sizeof fileHeader, 1) != 1 || file->Write(m_pDib, DibSize(), 1) != 1) {
        m_lastError = "write failed";
        return false;
    }
    return true;
}
