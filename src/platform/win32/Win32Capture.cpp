/*
 * Captures a screen rectangle into a Bitmap. The rectangle is first clipped to the virtual
 * desktop. The visible part is copied with BitBlt from the screen's device context into a 32-bit
 * top-down DIB section selected into m_memoryDc, and its pixels are then copied into the output
 * with the top byte cleared. EnsureSurface must succeed before the blit so that the section
 * matches the requested size. Any failure returns a blank bitmap of the requested size.
 */
#include "platform/win32/Win32Capture.h"

#include <algorithm>

#include "platform/win32/Win32Platform.h"

// After the project's headers: its macros (FindWindow) would rename their members.
#include <windows.h>

// The memory DC is compatible with the screen. If it cannot be created, EnsureSurface fails and
// every capture comes back blank.
Win32Capture::Win32Capture() : m_memoryDc(CreateCompatibleDC(nullptr)) {}

Win32Capture::~Win32Capture() {
    Release();
    if (m_memoryDc) DeleteDC(m_memoryDc);
}

void Win32Capture::Release() {
    if (m_section) DeleteObject(m_section);
    m_section = nullptr;
    m_bits = nullptr;
    m_width = m_height = 0;
}

bool Win32Capture::EnsureSurface(int width, int height) {
    // Repeated captures of the same size reuse the section; a new size frees it and builds
    // another.
    if (m_section && m_width == width && m_height == height) return true;
    Release();
    if (!m_memoryDc) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows, as Bitmap keeps them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    m_section = CreateDIBSection(m_memoryDc, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
    if (!m_section || !m_bits) {
        Release();
        return false;
    }
    // Selecting the section into the memory DC is what makes a BitBlt into m_memoryDc land in
    // m_bits.
    SelectObject(m_memoryDc, m_section);
    m_width = width;
    m_height = height;
    return true;
}

Bitmap Win32Capture::Capture(const Rect& screen) {
    const int width = screen.Width();
    const int height = screen.Height();
    if (width <= 0 || height <= 0) return {};
    const Rect desk = Win32Platform::VirtualScreen();
    // This intersects the request with the desktop. For example, screen {-100,0,200,100} on desk
    // {0,0,1920,1080} gives part {0,0,200,100}, with dx 100 and dy 0.
    const Rect part{std::max(screen.left, desk.left), std::max(screen.top, desk.top),
                    std::min(screen.right, desk.right), std::min(screen.bottom, desk.bottom)};
    // A rectangle wholly on the desktop has every pixel written below: no clearing first.
    Bitmap out = part == screen ? Bitmap::ForOverwrite(width, height) : Bitmap(width, height);
    // The surface is sized to the whole request, not to the part, so that dx and dy put the
    // visible pixels where they sit in the output.
    if (part.Width() <= 0 || part.Height() <= 0 || !EnsureSurface(width, height)) return Bitmap(width, height);

    HDC screenDc = GetDC(nullptr);
    if (!screenDc) return Bitmap(width, height);
    const int dx = part.left - screen.left;
    const int dy = part.top - screen.top;
    const bool ok = BitBlt(m_memoryDc, dx, dy, part.Width(), part.Height(), screenDc, part.left, part.top,
                           SRCCOPY | CAPTUREBLT) != 0;
    ReleaseDC(nullptr, screenDc);
    // GDI may batch drawing, so it is flushed before the CPU reads m_bits.
    GdiFlush();
    if (!ok) return Bitmap(width, height);

    // Only the part on the desktop is copied: the rest of the surface may hold an earlier capture.
    const auto* bits = static_cast<const uint32_t*>(m_bits);
    for (int y = dy; y < dy + part.Height(); ++y) {
        // Each row is exactly width pixels, because 32-bit rows need no padding.
        const uint32_t* from = bits + static_cast<size_t>(y) * width;
        uint32_t* to = out.Row(y);
        // The mask zeroes the top byte, which BitBlt does not set to any fixed value.
        for (int x = dx; x < dx + part.Width(); ++x) to[x] = from[x] & 0x00FFFFFFu;
    }
    return out;
}
