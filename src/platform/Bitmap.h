#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// Value-initialises only when asked to: a vector of pixels resized with it leaves the new pixels
// as they are, so a buffer that is about to be overwritten is not cleared first.
template <class T>
struct OverwriteAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = OverwriteAllocator<U>;
    };
    OverwriteAllocator() = default;
    template <class U>
    OverwriteAllocator(const OverwriteAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// The program's own "device bitmap": an owned pixel buffer with top-down rows.
// Direct-colour bitmaps (24 or 32 bits per pixel) hold one 0x00RRGGBB value per pixel (the byte
// order in memory is blue, green, red, unused, as in a 32-bit DIB and an X11 ZPixmap).
// Paletted bitmaps (1, 4 or 8 bits per pixel) hold palette indexes, and the palette holds 0x00RRGGBB.
// Note that COLORREF values (0x00BBGGRR) are a different layout; see Rgb.h helpers in screen/.
class Bitmap {
public:
    Bitmap() { ++s_live; }
    Bitmap(int width, int height, int bitsPerPixel = 32);
    // A bitmap whose pixels are left undefined, for a caller that writes every one (a paletted one
    // still gets its cleared palette).
    static Bitmap ForOverwrite(int width, int height, int bitsPerPixel = 32);
    Bitmap(const Bitmap& other);
    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(const Bitmap& other);
    Bitmap& operator=(Bitmap&& other) noexcept;
    ~Bitmap() { --s_live; }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BitsPerPixel() const { return m_bitsPerPixel; }
    bool IsPaletted() const { return m_bitsPerPixel <= 8; }
    bool Empty() const { return m_width <= 0 || m_height <= 0; }

    // Pixel value at (x, y), top-down; 0 outside the bitmap.
    uint32_t Pixel(int x, int y) const;
    // Ignored outside the bitmap.
    void SetPixel(int x, int y, uint32_t value);
    uint32_t* Row(int y) { return m_pixels.data() + static_cast<size_t>(y) * m_width; }
    const uint32_t* Row(int y) const { return m_pixels.data() + static_cast<size_t>(y) * m_width; }
    uint32_t* Data() { return m_pixels.data(); }
    const uint32_t* Data() const { return m_pixels.data(); }

    // Paletted bitmaps only: 2, 16 or 256 entries of 0x00RRGGBB.
    std::vector<uint32_t>& Palette() { return m_palette; }
    const std::vector<uint32_t>& Palette() const { return m_palette; }

    // Colour of a pixel as 0x00RRGGBB whatever the depth.
    uint32_t ColourAt(int x, int y) const;

    void Fill(uint32_t value);

    // Number of Bitmap objects alive in the process: lets tests check ownership rules.
    static long LiveCount() { return s_live; }

private:
    enum class Clear { Pixels, Nothing };
    Bitmap(int width, int height, int bitsPerPixel, Clear clear);

    int m_width = 0;
    int m_height = 0;
    int m_bitsPerPixel = 32;
    std::vector<uint32_t, OverwriteAllocator<uint32_t>> m_pixels;
    std::vector<uint32_t> m_palette;
    static inline std::atomic<long> s_live{0};
};

using BitmapPtr = std::unique_ptr<Bitmap>;
