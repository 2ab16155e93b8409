// libFuzzer entry for the PNG reader; built and run by scripts/fuzz-png.sh, not by the test suite.
// Inputs whose first byte is odd get their chunk checksums mended first, so mutations reach the
// header fields and the compressed pixels instead of stopping at the first CRC.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cli/PngFile.h"

namespace {

uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

void MendChecksums(std::vector<uint8_t>& bytes) {
    size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const uint32_t length = Get32(&bytes[at]);
        if (length > bytes.size() - at - 12) {
            return;
        }
        const uint32_t crc = static_cast<uint32_t>(crc32(0, &bytes[at + 4], length + 4));
        for (int i = 0; i < 4; ++i) {
            bytes[at + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        }
        at += 12 + length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (data[0] & 1) {
        MendChecksums(bytes);
    }
    std::string error;
    const BitmapPtr picture = DecodePng(bytes, &error);
    if (picture && (picture->Width() <= 0 || picture->Height() <= 0)) {
        __builtin_trap();
    }
    if (!picture && error.empty()) {
        __builtin_trap();
    }
    return 0;
}
