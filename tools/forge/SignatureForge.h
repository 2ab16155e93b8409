#pragma once

#include <cstdint>

// Gives a pixel patch any wanted checksum by flipping the lowest bit of some of its colour bytes.
// The checksum is affine over GF(2) in the patch's bits, so flipping bit 0 of byte k always toggles
// the same 32-bit difference; a set of such differences that spans all 32 bits solves any target.
// Bytes are tried from the patch's centre outwards so that the touched pixels stay inside it.
//
// patch: w x h pixels 0x00RRGGBB, stride w; changed in place. Returns false (patch untouched) when
// the patch has too few bytes to reach the target.
bool ForgePatchSignature(uint32_t* patch, int width, int height, uint32_t target);
