#pragma once

#include <cstddef>
#include <cstdint>

// The region checksum the companion reads pieces by: CRC-32 table steps (reflected polynomial
// 0xEDB88320) with the register complemented after every byte and no final complement.
uint32_t ChecksumBytes(const uint8_t* data, std::size_t size, uint32_t value = 0xFFFFFFFFu);

// Checksum of a w x h block of 0x00RRGGBB pixels, rows top to bottom, bytes blue, green, red.
uint32_t ChecksumPixels(const uint32_t* pixels, int width, int height, int stride);
