/*
 * Double-buffers one WM_PAINT: the constructor begins the paint and, when the client area has a
 * size, selects a compatible bitmap of that size into a memory context, and the destructor copies
 * that bitmap to the window and ends the paint.
 */
#include "winui/CBufferDC.h"

CBufferDC::CBufferDC(HWND window) : m_hWnd(window) {
    m_hPaintDC = BeginPaint(window, &m_ps);
    if (!m_hPaintDC) return;
    GetClientRect(window, &m_rcClient);
    const int w = m_rcClient.right - m_rcClient.left;
    const int h = m_rcClient.bottom - m_rcClient.top;
    // A zero-size client area leaves no buffer, so GetSafeHdc falls back to the paint context and
    // drawing goes straight to the window.
    if (w <= 0 || h <= 0) return;
    m_hMemDC = CreateCompatibleDC(m_hPaintDC);
    m_hBuffer = CreateCompatibleBitmap(m_hPaintDC, w, h);
    if (!m_hMemDC || !m_hBuffer) {
        if (m_hMemDC) DeleteDC(m_hMemDC);
        if (m_hBuffer) DeleteObject(m_hBuffer);
        m_hMemDC = nullptr;
        m_hBuffer = nullptr;
        return;
    }
    m_hOldBitmap = SelectObject(m_hMemDC, m_hBuffer);
}

CBufferDC::~CBufferDC() {
    if (m_hMemDC) {
        BitBlt(m_hPaintDC, m_rcClient.left, m_rcClient.top, m_rcClient.right - m_rcClient.left,
               m_rcClient.bottom - m_rcClient.top, m_hMemDC, 0, 0, SRCCOPY);
        SelectObject(m_hMemDC, m_hOldBitmap);
        DeleteObject(m_hBuffer);
        DeleteDC(m_hMemDC);
    }
    EndPaint(m_hWnd, &m_ps);
}
