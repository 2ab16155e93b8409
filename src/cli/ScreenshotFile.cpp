/*
 * Loads a whole screenshot file into memory and hands it to the PNG or BMP decoder according to
 * its first bytes. Files that cannot be opened or measured, or that are larger than 1 GiB, are
 * refused before any bytes are read. Each refusal returns null and fills the optional error text.
 */
#include "cli/ScreenshotFile.h"

#include <fstream>
#include <vector>

#include "cli/PngFile.h"
#include "pixels/BmpFile.h"

namespace {

constexpr std::streamsize kMaxFileBytes = std::streamsize{1} << 30;

BitmapPtr Fail(std::string* error, const char* why) {
    if (error) {
        *error = why;
    }
    return nullptr;
}

}  // namespace

BitmapPtr ReadScreenshotFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Fail(error, "cannot open the file");
    }
    in.seekg(0, std::ios::end);
    // tellg returns -1 when the stream cannot report a position, which is caught here before the
    // size is used.
    const std::streamsize size = in.tellg();
    if (size < 0) {
        return Fail(error, "cannot read the file");
    }
    if (size > kMaxFileBytes) {
        return Fail(error, "file too large");
    }
    in.seekg(0, std::ios::beg);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        return Fail(error, "cannot read the file");
    }
    // The 8-byte PNG signature is checked before "BM", so a PNG file is never mistaken for a BMP;
    // the decoder fills the error text itself.
    if (LooksLikePng(bytes)) {
        return DecodePng(bytes, error);
    }
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        return DecodeBmp(bytes, error);
    }
    return Fail(error, "neither a BMP nor a PNG file");
}
