#include "cli/PngFile.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The BMP reader's limit: 2^28 pixels (1 GiB as a bitmap).
constexpr uint64_t kMaxPixels = uint64_t{1} << 28;
// Deflate cannot expand data by more than about 1032 to 1, so a file this much smaller than its
// pixels cannot hold them; it is refused before the picture's memory is taken.
constexpr uint64_t kMaxInflation = 1032;
// Text and profile chunks are inflated in memory; past this they are skipped, never grown.
constexpr png_alloc_size_t kMaxChunkBytes = png_alloc_size_t{8} << 20;

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// What libpng's callbacks reach: the bytes and the last error. Plain data, as libpng leaves an
// error by longjmp.
struct Source {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t at = 0;
    char message[96] = {};
};

void OnError(png_structp png, png_const_charp message) {
    auto* source = static_cast<Source*>(png_get_error_ptr(png));
    std::snprintf(source->message, sizeof source->message, "%s", message);
    png_longjmp(png, 1);
}

// Warnings (a damaged text note, say) change nothing we read; libpng would print them.
void OnWarning(png_structp, png_const_charp) {}

void OnRead(png_structp png, png_bytep out, size_t count) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (count > source->size - source->at) {
        png_error(png, "file truncated");
    }
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}

struct Header {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colourType = 0;
};

// Each step that libpng may abandon by longjmp sets its own jump point and keeps nothing with a
// destructor in its frame.
bool ReadHeader(png_structp png, png_infop info, Header* header) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    png_get_IHDR(png, info, &header->width, &header->height, &header->depth, &header->colourType, nullptr, nullptr,
                 nullptr);
    return true;
}

// Every colour type and depth becomes blue, green, red, unused: the bitmap's own layout. The
// samples are taken as they are (no gamma or colour-profile conversion: a screenshot holds the
// screen's values), 16-bit samples rounded to 8 bits, and transparency is dropped.
bool SetUpRows(png_structp png, png_infop info, const Header* header, size_t* rowBytes) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    if (header->colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (header->colourType == PNG_COLOR_TYPE_GRAY && header->depth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (header->depth == 16) {
        png_set_scale_16(png);
    }
    if ((header->colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0) {
        png_set_strip_alpha(png);
    }
    if ((header->colourType & PNG_COLOR_MASK_COLOR) == 0) {
        png_set_gray_to_rgb(png);
    }
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    *rowBytes = png_get_rowbytes(png, info);
    return true;
}

bool ReadRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_image(png, rows);
    return true;
}

class ReadStruct {
public:
    explicit ReadStruct(Source& source) {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, OnError, OnWarning);
        if (m_png) {
            m_info = png_create_info_struct(m_png);
        }
    }
    ~ReadStruct() { png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr); }
    ReadStruct(const ReadStruct&) = delete;
    ReadStruct& operator=(const ReadStruct&) = delete;

    png_structp Png() const { return m_png; }
    png_infop Info() const { return m_info; }

private:
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

BitmapPtr Fail(std::string* error, const std::string& why) {
    if (error) {
        *error = why;
    }
    return nullptr;
}

BitmapPtr Damaged(std::string* error, const Source& source) {
    return Fail(error,
                std::string("damaged PNG file (") + (source.message[0] ? source.message : "unknown fault") + ")");
}

}  // namespace

bool LooksLikePng(std::span<const uint8_t> bytes) {
    return bytes.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

bool PngSupported() { return true; }

BitmapPtr DecodePng(std::span<const uint8_t> bytes, std::string* error) {
    if (!LooksLikePng(bytes)) {
        return Fail(error, "not a PNG file");
    }
    Source source;
    source.data = bytes.data();
    source.size = bytes.size();
    const ReadStruct read(source);
    if (!read.Png() || !read.Info()) {
        return Fail(error, "out of memory");
    }
    png_set_read_fn(read.Png(), &source, OnRead);
    png_set_chunk_malloc_max(read.Png(), kMaxChunkBytes);

    Header header;
    if (!ReadHeader(read.Png(), read.Info(), &header)) {
        return Damaged(error, source);
    }
    if (header.width == 0 || header.height == 0) {
        return Fail(error, "bad picture size");
    }
    if (static_cast<uint64_t>(header.width) * header.height > kMaxPixels) {
        return Fail(error, "picture too large");
    }
    const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    const uint64_t storedBits = static_cast<uint64_t>(header.width) * header.height *
                                static_cast<uint64_t>(channels[header.colourType & 7] * header.depth);
    if (storedBits / 8 > kMaxInflation * bytes.size()) {
        return Fail(error, "truncated pixel data");
    }
    size_t rowBytes = 0;
    if (!SetUpRows(read.Png(), read.Info(), &header, &rowBytes)) {
        return Damaged(error, source);
    }
    const int width = static_cast<int>(header.width);
    const int height = static_cast<int>(header.height);
    if (rowBytes != static_cast<size_t>(width) * 4) {
        return Fail(error, "unsupported PNG pixel format");
    }
    auto bitmap = std::make_unique<Bitmap>(width, height, 24);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[static_cast<size_t>(y)] = reinterpret_cast<png_bytep>(bitmap->Row(y));
    }
    if (!ReadRows(read.Png(), rows.data())) {
        return Damaged(error, source);
    }
    return bitmap;
}
