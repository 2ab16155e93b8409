#pragma once

#include <cstdint>
#include <span>

#include "platform/Bitmap.h"
#include "platform/Platform.h"

// The region checksum: a CRC-32 step (reflected polynomial 0xEDB88320) with the register
// complemented after every byte and no final complement, starting from 0xFFFFFFFF. Stored tables of
// piece signatures depend on it bit for bit.
uint32_t SignBytes(std::span<const uint8_t> bytes, uint32_t value = 0xFFFFFFFF);

// Signs a bitmap's pixel bytes as a 24-bit DIB stores them (blue, green, red), rows from the top,
// without row padding. A paletted bitmap signs as 0xFFFFFFFF. False only when there are no pixels;
// the value is then left unchanged.
bool RegionSignature(const Bitmap* bitmap, uint32_t& value);

// RegionSignature of CaptureRect(window, x1, y1, x2, y2); 0xFFFFFFFF when there is nothing to sign.
uint32_t RegionSignatureInRect(WindowHandle window, int x1, int y1, int x2, int y2);
