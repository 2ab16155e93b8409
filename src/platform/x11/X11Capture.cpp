/*
 * Captures rectangles of the X root window into 32-bit 0x00RRGGBB bitmaps. Grab first clips the
 * request to the root's size, which RootBounds keeps current from ConfigureNotify events. It then
 * tries GrabShm, which fills a shared segment from EnsureSegment that is reused while it is large
 * enough, unless XGetImage is asked for, and falls back to XGetImage when that gives no image.
 * Convert copies the whole image, or only the listed parts, through ConvertRect. ConvertRect
 * either copies rows directly when the server's layout already matches the bitmap's, or decodes
 * each pixel through its channel masks. The segment's id, address, size and server id are shared
 * by EnsureSegment, GrabShm and ReleaseSegment, and the destructor releases the segment.
 */
#include "platform/x11/X11Capture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/x11/X11ErrorTrap.h"

namespace {

// Where one colour channel sits in a pixel value, as read from an image's mask; zero bits means
// the channel is absent.
struct ChannelShift {
    int shift = 0;  // position of the channel's lowest bit
    int bits = 0;   // width of the channel
};

// Reads the mask as one run of set bits: 0xF800 gives shift 11 and 5 bits. A zero mask gives zero
// bits, which Scale turns into 0.
ChannelShift ShiftOf(unsigned long mask) {
    if (mask == 0) {
        return {};
    }
    return {std::countr_zero(mask), std::popcount(mask)};
}

// Brings a channel to 8 bits. Wider channels keep their top 8 bits, so 10-bit 1023 becomes 255.
// Narrower ones are stretched with rounding so that the full value maps to 255: 5-bit 31 gives
// (7905 + 15) / 31 = 255, and 16 gives 4095 / 31 = 132.
uint32_t Scale(unsigned long pixel, ChannelShift c) {
    if (c.bits == 0) {
        return 0;
    }
    // Shifts the channel down to bit 0 and keeps only its own bits.
    const uint32_t v = static_cast<uint32_t>((pixel >> c.shift) & ((1ul << c.bits) - 1));
    if (c.bits >= 8) {
        return v >> (c.bits - 8);
    }
    return (v * 255 + ((1u << c.bits) - 1) / 2) / ((1u << c.bits) - 1);
}

// A row copy that clears the unused top byte of each pixel on the way. The snapshot is written once
// and read in small pieces later, so the stores bypass the cache instead of first reading every
// destination line into it.
void CopyClearingTopByte(const uint32_t* src, uint32_t* dst, int width) {
    int col = 0;
#if defined(__SSE2__)
    // A part of a row may start anywhere: single pixels up to the first aligned one.
    for (; col < width && (reinterpret_cast<uintptr_t>(dst + col) & 15) != 0; ++col) {
        dst[col] = src[col] & 0x00FFFFFFu;
    }
    // The check repeats because the loop above may stop at width instead of at alignment. A dst
    // that is not a multiple of 4 bytes never reaches 16-byte alignment, so such a row goes wholly
    // through the scalar loop below. Example: a dst ending in 0x8 takes two single pixels and then
    // runs aligned.
    if ((reinterpret_cast<uintptr_t>(dst + col) & 15) == 0) {
        const __m128i mask = _mm_set1_epi32(0x00FFFFFF);
        // Sixteen pixels (64 bytes) per round. The loads are unaligned because src may sit at any
        // offset, while _mm_stream_si128 needs the 16-byte-aligned destination reached above.
        for (; col + 16 <= width; col += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + col));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + col + 4));
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + col + 8));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + col + 12));
            _mm_stream_si128(reinterpret_cast<__m128i*>(dst + col), _mm_and_si128(a, mask));
            _mm_stream_si128(reinterpret_cast<__m128i*>(dst + col + 4), _mm_and_si128(b, mask));
            _mm_stream_si128(reinterpret_cast<__m128i*>(dst + col + 8), _mm_and_si128(c, mask));
            _mm_stream_si128(reinterpret_cast<__m128i*>(dst + col + 12), _mm_and_si128(d, mask));
        }
    }
#endif
    // Finishes the fewer than 16 pixels left after the vector loop. It takes the whole row in
    // builds without SSE2 or when dst is unaligned.
    for (; col < width; ++col) {
        dst[col] = src[col] & 0x00FFFFFFu;
    }
}

// The fast path reads pixels as native uint32_t, which gives the right value only when the image's
// byte order matches the host's.
constexpr bool kHostLsbFirst = std::endian::native == std::endian::little;

}  // namespace

// Takes the root's size from XGetGeometry, or from the screen size Xlib recorded when that call
// fails. It then subscribes to the root's structure events, which RootBounds reads. The trap keeps
// an error here from reaching Xlib's default handler.
X11Capture::X11Capture(_XDisplay* display, int screen) : m_display(display), m_screen(screen) {
    X11ErrorTrap trap(m_display);
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (XGetGeometry(m_display, RootWindow(m_display, m_screen), &root, &x, &y, &width, &height, &border, &depth)) {
        m_rootWidth = static_cast<int>(width);
        m_rootHeight = static_cast<int>(height);
    } else {
        m_rootWidth = DisplayWidth(m_display, m_screen);
        m_rootHeight = DisplayHeight(m_display, m_screen);
    }
    // The root's size is followed through its configure events rather than asked for on every
    // capture: that saves a round trip per capture and still notices a resized screen.
    XSelectInput(m_display, RootWindow(m_display, m_screen), StructureNotifyMask);
    // Sends the selection now, so configure events can arrive before the first capture.
    XFlush(m_display);
}

// Drains, without waiting, every ConfigureNotify already queued for the root. The last one wins,
// so several resizes between captures leave only the newest size. Events of other types stay
// queued.
Rect X11Capture::RootBounds() {
    XEvent event;
    while (XCheckTypedWindowEvent(m_display, RootWindow(m_display, m_screen), ConfigureNotify, &event)) {
        m_rootWidth = event.xconfigure.width;
        m_rootHeight = event.xconfigure.height;
    }
    return Rect{0, 0, m_rootWidth, m_rootHeight};
}

// Detaches the shared segment, if there is one, from both the server and this process; the display
// must still be open at this point.
X11Capture::~X11Capture() {
    ReleaseSegment();
}

// Asks the server only once and keeps the answer in m_shmState. EnsureSegment may later set it to
// -1, after which every capture goes straight to XGetImage.
bool X11Capture::ShmUsable() {
    if (m_shmState == 0) {
        m_shmState = XShmQueryExtension(m_display) ? 1 : -1;
    }
    return m_shmState == 1;
}

// The server detaches first, synchronously under a trap, so it has dropped the segment before this
// process unmaps it. The segment was marked for removal when it was made, so this last detach
// frees it. Without a segment the call does nothing.
void X11Capture::ReleaseSegment() {
    if (!m_shmAddress) {
        return;
    }
    XShmSegmentInfo info{};
    info.shmseg = m_shmSeg;
    info.shmid = m_shmId;
    info.shmaddr = static_cast<char*>(m_shmAddress);
    {
        X11ErrorTrap trap(m_display);
        XShmDetach(m_display, &info);
        trap.SyncFailed();
    }
    shmdt(m_shmAddress);
    m_shmAddress = nullptr;
    m_shmId = -1;
    m_shmSize = 0;
}

bool X11Capture::EnsureSegment(size_t bytes) {
    // A segment at least as large as asked is reused as it is. Otherwise it is replaced by one of
    // exactly the new size, so a smaller capture after a larger one keeps the larger segment.
    if (m_shmAddress && m_shmSize >= bytes) {
        return true;
    }
    ReleaseSegment();
    // The segment is private and open only to this user; on failure nothing has been allocated.
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) {
        return false;
    }
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    XShmSegmentInfo info{};
    info.shmid = id;
    info.shmaddr = static_cast<char*>(address);
    info.readOnly = False;
    bool attached = false;
    {
        X11ErrorTrap trap(m_display);
        // SyncFailed makes the server process the attach before it is judged, and so before the
        // segment is marked for removal below.
        attached = XShmAttach(m_display, &info) && !trap.SyncFailed();
    }
    // Marked for removal at once: the segment goes away with the last detach, even after a crash.
    shmctl(id, IPC_RMID, nullptr);
    if (!attached) {
        shmdt(address);
        m_shmState = -1;  // a remote server cannot reach our memory; stop trying
        return false;
    }
    m_shmId = id;
    m_shmAddress = address;
    m_shmSize = bytes;
    m_shmSeg = info.shmseg;
    return true;
}

// Builds an XImage header of the clipped size, points it at the shared segment and has the server
// fill it with one XShmGetImage. Returns null when shared memory is unusable, no image or segment
// can be had, or the request fails; the caller then falls back to XGetImage.
_XImage* X11Capture::GrabShm(const Rect& clipped) {
    if (!ShmUsable()) {
        return nullptr;
    }
    Visual* visual = DefaultVisual(m_display, m_screen);
    const int depth = DefaultDepth(m_display, m_screen);
    XShmSegmentInfo info{};
    XImage* image = XShmCreateImage(m_display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &info,
                                    static_cast<unsigned>(clipped.Width()), static_cast<unsigned>(clipped.Height()));
    if (!image) {
        return nullptr;
    }
    // The segment must hold every row at the server's stride, which may be wider than the width
    // times the pixel size.
    const size_t bytes = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(image->height);
    if (!EnsureSegment(bytes)) {
        XDestroyImage(image);
        return nullptr;
    }
    info.shmseg = m_shmSeg;
    info.shmid = m_shmId;
    info.shmaddr = static_cast<char*>(m_shmAddress);
    info.readOnly = False;
    image->data = info.shmaddr;
    // XShmGetImage finds the segment through obdata, which here points at a local. It is cleared
    // again right after, so the image keeps no pointer past this function.
    image->obdata = reinterpret_cast<char*>(&info);
    X11ErrorTrap trap(m_display);
    // Failed rather than SyncFailed: XShmGetImage waits for the server's reply, so any error it
    // caused has already been recorded.
    const bool ok =
        XShmGetImage(m_display, RootWindow(m_display, m_screen), image, clipped.left, clipped.top, AllPlanes) &&
        !trap.Failed();
    image->obdata = nullptr;
    if (!ok) {
        // The data is the shared segment, not Xlib's heap memory, so it is unhooked before
        // XDestroyImage frees the image.
        image->data = nullptr;
        XDestroyImage(image);
        return nullptr;
    }
    return image;
}

// Builds a fresh bitmap; CaptureInto instead reuses the caller's.
Bitmap X11Capture::Capture(const Rect& rect, Method method) {
    Bitmap out;
    CaptureInto(rect, out, method);
    return out;
}

void X11Capture::CaptureInto(const Rect& rect, Bitmap& out, Method method) {
    Grab(rect, out, nullptr, method);
}

// Only pixels inside parts are written. The exception is a rectangle that reaches off screen: Grab
// then blackens the whole bitmap first.
Bitmap X11Capture::CaptureParts(const Rect& rect, const std::vector<Rect>& parts, Method method) {
    Bitmap out;
    Grab(rect, out, &parts, method);
    return out;
}

// Clips rect to the root, places the captured image into out at the clip's offset, and converts
// it. Example: rect {-10, 0, 100, 50} on a 1920×1080 root clips to {0, 0, 100, 50}; out is first
// filled black and the image lands at column 10. A failed conversion leaves out all black.
void X11Capture::Grab(const Rect& rect, Bitmap& out, const std::vector<Rect>* parts, Method method) {
    if (rect.Width() <= 0 || rect.Height() <= 0) {
        out = Bitmap();
        return;
    }
    // The pixel buffer is replaced only when the size or depth differs, so repeated captures of
    // one size reuse it.
    if (out.Width() != rect.Width() || out.Height() != rect.Height() || out.BitsPerPixel() != 32) {
        out = Bitmap::ForOverwrite(rect.Width(), rect.Height());
    }
    X11ErrorTrap trap(m_display);
    const Rect bounds = RootBounds();
    const Rect clipped{std::max(rect.left, bounds.left), std::max(rect.top, bounds.top),
                       std::min(rect.right, bounds.right), std::min(rect.bottom, bounds.bottom)};
    if (clipped.left != rect.left || clipped.top != rect.top || clipped.right != rect.right ||
        clipped.bottom != rect.bottom) {
        out.Fill(0);  // what lies off the screen is black
    }
    // Reached only when rect lies wholly off screen, after the fill above has made it black.
    if (clipped.Width() <= 0 || clipped.Height() <= 0) {
        return;
    }
    // Auto and Shm both try shared memory first; only GetImage skips it.
    if (method != Method::GetImage) {
        if (XImage* image = GrabShm(clipped)) {
            if (!Convert(image, out, clipped.left - rect.left, clipped.top - rect.top, parts)) {
                out.Fill(0);
            }
            // The image header is freed here, while the segment is kept for the next capture.
            image->data = nullptr;
            XDestroyImage(image);
            return;
        }
    }
    // The fallback path. Xlib allocates this image's data, and XDestroyImage frees it below.
    XImage* image =
        XGetImage(m_display, RootWindow(m_display, m_screen), clipped.left, clipped.top,
                  static_cast<unsigned>(clipped.Width()), static_cast<unsigned>(clipped.Height()), AllPlanes, ZPixmap);
    if (!image || !Convert(image, out, clipped.left - rect.left, clipped.top - rect.top, parts)) {
        out.Fill(0);
    }
    if (image) {
        XDestroyImage(image);
    }
}

// whole is the image's area in out's coordinates. Without parts, all of it is converted at once.
// Otherwise each part is clipped to whole, parts that miss it are skipped, and the first part that
// cannot be converted stops the loop. Example: with the image at offset 10, a part {0, 0, 20, 20}
// converts only columns 10 to 19.
bool X11Capture::Convert(const _XImage* image, Bitmap& out, int offsetX, int offsetY,
                         const std::vector<Rect>* parts) const {
    const Rect whole{offsetX, offsetY, offsetX + image->width, offsetY + image->height};
    if (!parts) {
        return ConvertRect(image, out, offsetX, offsetY, whole);
    }
    for (const Rect& part : *parts) {
        const Rect area{std::max(part.left, whole.left), std::max(part.top, whole.top),
                        std::min(part.right, whole.right), std::min(part.bottom, whole.bottom)};
        if (area.Width() > 0 && area.Height() > 0 && !ConvertRect(image, out, offsetX, offsetY, area)) {
            return false;
        }
    }
    return true;
}

// Converts the pixels of area (in out's coordinates, inside the image placed at the offset).
bool X11Capture::ConvertRect(const _XImage* image, Bitmap& out, int offsetX, int offsetY, const Rect& area) const {
    const int width = area.Width();
    // The column of area.left inside the image.
    const int firstColumn = area.left - offsetX;
    const bool lsbFirst = image->byte_order == LSBFirst;
    // Fast path: 32-bit 0x00RRGGBB pixels in host byte order already have the bitmap's layout, so
    // rows are copied with only the top byte cleared.
    if (image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
        image->blue_mask == 0xFF && lsbFirst == kHostLsbFirst) {
        for (int y = area.top; y < area.bottom; ++y) {
            const char* line = image->data + static_cast<size_t>(y - offsetY) * image->bytes_per_line;
            CopyClearingTopByte(reinterpret_cast<const uint32_t*>(line) + firstColumn, out.Row(y) + area.left, width);
        }
#if defined(__SSE2__)
        // The streaming stores are weakly ordered. The fence orders them before any store made
        // after ConvertRect returns.
        _mm_sfence();
#endif
        return true;
    }
    // Generic path: each pixel is assembled from its bytes, then each channel is scaled to 8 bits.
    const ChannelShift red = ShiftOf(image->red_mask);
    const ChannelShift green = ShiftOf(image->green_mask);
    const ChannelShift blue = ShiftOf(image->blue_mask);
    const int bytesPerPixel = image->bits_per_pixel / 8;
    // Rejects 8 bits per pixel and below, pixels wider than 32 bits, and pixel sizes that are not
    // whole bytes. Three-byte 24-bit pixels are accepted.
    if (red.bits == 0 || bytesPerPixel < 2 || bytesPerPixel > 4 || image->bits_per_pixel % 8 != 0) {
        return false;  // only direct-colour visuals carry their colours in the pixel values
    }
    for (int y = area.top; y < area.bottom; ++y) {
        const char* line = image->data + static_cast<size_t>(y - offsetY) * image->bytes_per_line;
        const auto* src =
            reinterpret_cast<const unsigned char*>(line) + static_cast<size_t>(firstColumn) * bytesPerPixel;
        uint32_t* dst = out.Row(y) + area.left;
        for (int col = 0; col < width; ++col, src += bytesPerPixel) {
            unsigned long pixel = 0;
            for (int b = 0; b < bytesPerPixel; ++b) {
                // Bytes are gathered most significant first; with LSBFirst the last byte is the
                // most significant. Example: 16-bit bytes 0x1F, 0xF8 in LSBFirst give the pixel
                // 0xF81F.
                const int index = lsbFirst ? bytesPerPixel - 1 - b : b;
                pixel = (pixel << 8) | src[index];
            }
            // Packs the channels as 0x00RRGGBB.
            dst[col] = (Scale(pixel, red) << 16) | (Scale(pixel, green) << 8) | Scale(pixel, blue);
        }
    }
    return true;
}
