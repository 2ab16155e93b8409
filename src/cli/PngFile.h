#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/Bitmap.h"

// Reads a PNG file's bytes: every colour type and bit depth, interlaced or not, as a 24-bit bitmap
// of the stored values (gamma and colour-profile notes are not applied: a screenshot holds the
// screen's own values). Transparency is dropped as a 32-bit BMP's alpha is. Null for a damaged,
// truncated or too large file; the error text, when asked for, says why.
BitmapPtr DecodePng(std::span<const uint8_t> bytes, std::string* error = nullptr);

// Whether the bytes start with the PNG signature.
bool LooksLikePng(std::span<const uint8_t> bytes);

// False where the build has no PNG reader (the Windows build): DecodePng then refuses every file
// with a text saying so.
bool PngSupported();
