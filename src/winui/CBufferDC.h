#pragma once

#include <windows.h>

// A paint (BeginPaint … EndPaint) whose drawing goes to a memory bitmap the size of the client
// area; the destructor copies it to the window in one BitBlt, so repaints do not flicker.
class CBufferDC {
public:
    explicit CBufferDC(HWND window);
    ~CBufferDC();
    CBufferDC(const CBufferDC&) = delete;
    CBufferDC& operator=(const CBufferDC&) = delete;

    // Where to draw: the buffer, or the window's own context when no buffer could be made.
    HDC GetSafeHdc() const { return m_hMemDC ? m_hMemDC : m_hPaintDC; }
    const RECT& ClientRect() const { return m_rcClient; }
    const PAINTSTRUCT& Paint() const { return m_ps; }

private:
    HWND m_hWnd;
    PAINTSTRUCT m_ps{};
    HDC m_hPaintDC = nullptr;
    RECT m_rcClient{};
    HDC m_hMemDC = nullptr;
    HBITMAP m_hBuffer = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
};
