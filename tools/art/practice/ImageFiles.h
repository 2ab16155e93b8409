#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Minimal encoders for the art tools: pixels are 0x00RRGGBB, top-down rows.

// A 24-bit BMP file: 14-byte file header, 40-byte info header, rows bottom-up padded to 4 bytes.
std::vector<uint8_t> EncodeBmp24(const std::vector<uint32_t>& pixels, int width, int height);

// An 8-bit RGB PNG file with the image data in stored (uncompressed) deflate blocks.
std::vector<uint8_t> EncodePng(const std::vector<uint32_t>& pixels, int width, int height);

// Writes bytes to a file, creating its folder; false on any failure.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
