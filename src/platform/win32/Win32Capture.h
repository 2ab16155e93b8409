#pragma once

#include "platform/Bitmap.h"
#include "platform/Platform.h"

struct HDC__;
struct HBITMAP__;

// Screen capture with BitBlt from the screen's device context into a DIB section, kept between
// captures of the same size. Pixels off the virtual desktop come back black.
class Win32Capture {
public:
    Win32Capture();
    ~Win32Capture();
    Win32Capture(const Win32Capture&) = delete;
    Win32Capture& operator=(const Win32Capture&) = delete;

    Bitmap Capture(const Rect& screen);

private:
    bool EnsureSurface(int width, int height);
    void Release();

    HDC__* m_memoryDc = nullptr;
    HBITMAP__* m_section = nullptr;
    void* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
};
