#include <algorithm>
#include <array>

#include "cli/PngFile.h"

// The PNG reader of a build without libpng: a PNG file is recognised and refused by name, so the
// user learns to save the screenshot as BMP instead of reading that the file is damaged.
namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

}  // namespace

bool LooksLikePng(std::span<const uint8_t> bytes) {
    return bytes.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

bool PngSupported() { return false; }

BitmapPtr DecodePng(std::span<const uint8_t>, std::string* error) {
    if (error) {
        *error = "PNG files are not supported by this build of wenzo-cli; save the screenshot as BMP";
    }
    return nullptr;
}
