#pragma once

#include <cstddef>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Platform.h"

struct _XDisplay;
struct _XImage;

// Reads rectangles of the root window into Bitmaps. The fast path is MIT-SHM: the server writes
// straight into a shared segment that is kept between captures and only replaced when a larger
// one is needed. Without the extension (or on a remote display) XGetImage does the same job.
class X11Capture {
public:
    enum class Method { Auto, Shm, GetImage };

    X11Capture(_XDisplay* display, int screen);
    ~X11Capture();
    X11Capture(const X11Capture&) = delete;
    X11Capture& operator=(const X11Capture&) = delete;

    // The part of the rectangle outside the screen stays black; an empty rectangle gives an empty
    // bitmap. Method::Shm falls back to XGetImage when shared memory cannot be used.
    Bitmap Capture(const Rect& rect, Method method = Method::Auto);
    // The same into a caller's bitmap, whose pixel buffer is reused when it already has the size.
    void CaptureInto(const Rect& rect, Bitmap& out, Method method = Method::Auto);
    // The rectangle in one request, of which only the parts (in the bitmap's coordinates) are
    // copied out; the bitmap's other pixels are left unset.
    Bitmap CaptureParts(const Rect& rect, const std::vector<Rect>& parts, Method method = Method::Auto);
    bool ShmUsable();
    // The screen's rectangle, followed through the root window's configure events.
    Rect RootBounds();

private:
    bool EnsureSegment(size_t bytes);
    void ReleaseSegment();
    _XImage* GrabShm(const Rect& clipped);
    void Grab(const Rect& rect, Bitmap& out, const std::vector<Rect>* parts, Method method);
    // False when the image's pixel format carries no colours; out is then left as it was. With
    // parts, only the pixels within them are converted.
    bool Convert(const _XImage* image, Bitmap& out, int offsetX, int offsetY, const std::vector<Rect>* parts) const;
    bool ConvertRect(const _XImage* image, Bitmap& out, int offsetX, int offsetY, const Rect& area) const;

    _XDisplay* m_display;
    int m_screen;
    int m_shmState = 0;  // 0 unknown, 1 usable, -1 not usable
    int m_shmId = -1;
    void* m_shmAddress = nullptr;
    size_t m_shmSize = 0;
    unsigned long m_shmSeg = 0;
    int m_rootWidth = 0;
    int m_rootHeight = 0;
};
