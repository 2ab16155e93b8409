#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/Bitmap.h"

// Reads a BMP file's bytes: uncompressed 1, 4, 8 (paletted), 24 and 32 bits per pixel, rows
// bottom-up or top-down. Null for anything else or for a truncated or inconsistent file; the error
// text, when asked for, says why.
BitmapPtr DecodeBmp(std::span<const uint8_t> bytes, std::string* error = nullptr);

// Unpacks one stored row of a device-independent bitmap (blue-green-red, leftmost pixel in the
// high bits of a byte) of 1, 4, 8 or 24 bits per pixel: 0x00RRGGBB, or palette indices.
void UnpackDibRow(const uint8_t* in, int bitCount, int width, uint32_t* out);

// DecodeBmp of a file's content; null when the file cannot be read.
BitmapPtr ReadBmpFile(const std::string& path, std::string* error = nullptr);

// One of the program's own pictures by its numeric id; null when there is none. The caller owns it.
BitmapPtr LoadResourceBitmap(int id);

// Writes the bitmap as a BMP file (24-bit, or paletted with its palette). False when it cannot.
bool SaveBitmapAsBmp(const Bitmap* bitmap, const std::string& path);
