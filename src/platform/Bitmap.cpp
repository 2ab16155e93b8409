/*
 * Owns a top-down buffer of width × height 32-bit pixel values plus, at 8 bits per pixel or fewer,
 * a palette, and keeps the process-wide live count in step in every constructor and the
 * destructor. Coordinate accessors check bounds (0 or nothing outside), while Row and Data hand
 * out unchecked pointers.
 */
#include "platform/Bitmap.h"

#include <algorithm>

Bitmap::Bitmap(int width, int height, int bitsPerPixel) : Bitmap(width, height, bitsPerPixel, Clear::Pixels) {}

Bitmap::Bitmap(int width, int height, int bitsPerPixel, Clear clear)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_bitsPerPixel(bitsPerPixel) {
    ++s_live;
    // A zero side collapses both sides, so 5 × 0 becomes 0 × 0 and Empty agrees with the buffer
    // size.
    if (m_width == 0 || m_height == 0) {
        m_width = m_height = 0;
    }
    // Clear::Nothing relies on OverwriteAllocator: resize then leaves the new pixels uninitialised
    // instead of zeroing them.
    if (clear == Clear::Pixels) {
        m_pixels.assign(static_cast<size_t>(m_width) * m_height, 0);
    } else {
        m_pixels.resize(static_cast<size_t>(m_width) * m_height);
    }
    if (IsPaletted()) {
        // 1 bit gets 2 entries, 2 to 4 bits get 16, anything up to 8 gets 256, all starting at 0.
        m_palette.assign(size_t{1} << (bitsPerPixel <= 1 ? 1 : bitsPerPixel <= 4 ? 4 : 8), 0);
    }
}

Bitmap Bitmap::ForOverwrite(int width, int height, int bitsPerPixel) {
    return Bitmap(width, height, bitsPerPixel, Clear::Nothing);
}

Bitmap::Bitmap(const Bitmap& other)
    : m_width(other.m_width),
      m_height(other.m_height),
      m_bitsPerPixel(other.m_bitsPerPixel),
      m_pixels(other.m_pixels),
      m_palette(other.m_palette) {
    ++s_live;
}

Bitmap::Bitmap(Bitmap&& other) noexcept
    : m_width(other.m_width),
      m_height(other.m_height),
      m_bitsPerPixel(other.m_bitsPerPixel),
      m_pixels(std::move(other.m_pixels)),
      m_palette(std::move(other.m_palette)) {
    ++s_live;
    // The source is left 0 × 0 to match its emptied vectors; it stays counted until its own
    // destructor runs.
    other.m_width = other.m_height = 0;
}

Bitmap& Bitmap::operator=(const Bitmap& other) = default;

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    m_width = other.m_width;
    m_height = other.m_height;
    m_bitsPerPixel = other.m_bitsPerPixel;
    m_pixels = std::move(other.m_pixels);
    m_palette = std::move(other.m_palette);
    other.m_width = other.m_height = 0;
    return *this;
}

uint32_t Bitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return 0;
    }
    return m_pixels[static_cast<size_t>(y) * m_width + x];
}

void Bitmap::SetPixel(int x, int y, uint32_t value) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    m_pixels[static_cast<size_t>(y) * m_width + x] = value;
}

uint32_t Bitmap::ColourAt(int x, int y) const {
    const uint32_t v = Pixel(x, y);
    if (!IsPaletted()) {
        return v & 0x00FFFFFFu;
    }
    // An index past the palette, such as 300 in a 256-entry one, reads as 0 instead of out of
    // range.
    return v < m_palette.size() ? m_palette[v] & 0x00FFFFFFu : 0;
}

void Bitmap::Fill(uint32_t value) {
    std::fill(m_pixels.begin(), m_pixels.end(), value);
}
