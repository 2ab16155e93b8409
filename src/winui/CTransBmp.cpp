/*
 * Keeps one owned GDI bitmap and draws it with white as transparent. LoadBitmap, SetPicture and
 * Attach all replace the bitmap through Attach, which deletes the previous handle first. Each draw
 * makes a new monochrome mask and copies the target area into a work bitmap. It then combines
 * picture and mask there with XOR, AND, XOR, and copies the result back with one blit.
 */
#include "winui/CTransBmp.h"

#include <cstring>

#include "platform/Bitmap.h"

CTransBmp::~CTransBmp() {
    DeleteObject();
}

void CTransBmp::DeleteObject() {
    if (m_hBitmap) {
        ::DeleteObject(m_hBitmap);
        m_hBitmap = nullptr;
    }
}

// The object owns the handle it is given and deletes it on the next Attach, on DeleteObject or on
// destruction.
void CTransBmp::Attach(HBITMAP bitmap) {
    DeleteObject();
    m_hBitmap = bitmap;
}

bool CTransBmp::LoadBitmap(int resourceId) {
    Attach(LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId)));
    return m_hBitmap != nullptr;
}

bool CTransBmp::SetPicture(const Bitmap& picture) {
    // An empty picture clears the stored bitmap as well as returning false.
    if (picture.Width() <= 0 || picture.Height() <= 0) {
        Attach(nullptr);
        return false;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = picture.Width();
    info.bmiHeader.biHeight = -picture.Height();  // top-down, as the picture's rows are
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // A top-down 32-bit DIB section. Each row is a whole number of 32-bit values, so rows have no
    // padding and bits holds width times height pixels in sequence.
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib) {
        Attach(nullptr);
        return false;
    }
    auto* out = static_cast<uint32_t*>(bits);
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            *out++ = picture.ColourAt(x, y);  // 0x00RRGGBB: blue, green, red in memory, as the DIB wants
        }
    }
    Attach(dib);
    return true;
}

SIZE CTransBmp::GetSize() const {
    BITMAP bm{};
    if (!m_hBitmap || GetObjectA(m_hBitmap, sizeof(bm), &bm) == 0) return {0, 0};
    return {bm.bmWidth, bm.bmHeight};
}

HBITMAP CTransBmp::CreateMask(HDC dc) const {
    const SIZE size = GetSize();
    if (size.cx <= 0 || size.cy <= 0) return nullptr;
    HDC imageDc = CreateCompatibleDC(dc);
    HDC maskDc = CreateCompatibleDC(dc);
    // One plane at one bit per pixel makes the bitmap monochrome.
    HBITMAP mask = CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
    HGDIOBJ oldImage = SelectObject(imageDc, m_hBitmap);
    HGDIOBJ oldMask = SelectObject(maskDc, mask);
    // Colour to monochrome: pixels of the source's background colour (white) become 1.
    SetBkColor(imageDc, RGB(255, 255, 255));
    BitBlt(maskDc, 0, 0, size.cx, size.cy, imageDc, 0, 0, SRCCOPY);
    SelectObject(maskDc, oldMask);
    SelectObject(imageDc, oldImage);
    DeleteDC(maskDc);
    DeleteDC(imageDc);
    return mask;
}

void CTransBmp::Draw(HDC dc, int x, int y) const {
    const SIZE size = GetSize();
    Combine(dc, x, y, size.cx, size.cy, false);
}

void CTransBmp::StretchDraw(HDC dc, int x, int y, int width, int height) const {
    Combine(dc, x, y, width, height, true);
}

void CTransBmp::Combine(HDC dc, int x, int y, int width, int height, bool stretch) const {
    const SIZE size = GetSize();
    // Does nothing when the stored bitmap is missing or empty or the target size is zero.
    if (size.cx <= 0 || size.cy <= 0 || width <= 0 || height <= 0) return;
    HBITMAP mask = CreateMask(dc);
    HDC workDc = CreateCompatibleDC(dc);
    HDC imageDc = CreateCompatibleDC(dc);
    HDC maskDc = CreateCompatibleDC(dc);
    HBITMAP work = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ oldWork = SelectObject(workDc, work);
    HGDIOBJ oldImage = SelectObject(imageDc, m_hBitmap);
    HGDIOBJ oldMask = SelectObject(maskDc, mask);

    // The target's pixels under the picture are copied first, so the combine works over what is
    // already drawn there.
    BitBlt(workDc, 0, 0, width, height, dc, x, y, SRCCOPY);
    // Monochrome to colour maps 1 to the background colour and 0 to the text colour.
    SetBkColor(workDc, RGB(255, 255, 255));
    SetTextColor(workDc, RGB(0, 0, 0));
    if (stretch) {
        // HALFTONE averages source pixels when the image is shrunk, and this mode needs the brush
        // origin set again afterwards.
        SetStretchBltMode(workDc, HALFTONE);
        SetBrushOrgEx(workDc, 0, 0, nullptr);
        StretchBlt(workDc, 0, 0, width, height, imageDc, 0, 0, size.cx, size.cy, SRCINVERT);
        StretchBlt(workDc, 0, 0, width, height, maskDc, 0, 0, size.cx, size.cy, SRCAND);
        StretchBlt(workDc, 0, 0, width, height, imageDc, 0, 0, size.cx, size.cy, SRCINVERT);
    } else {
        // Per pixel the result is ((T xor P) and M) xor P, for target T, picture P and mask M.
        // Where P is white, M is all ones, which gives T back. Elsewhere M is 0, which gives 0 xor
        // P = P.
        BitBlt(workDc, 0, 0, width, height, imageDc, 0, 0, SRCINVERT);
        BitBlt(workDc, 0, 0, width, height, maskDc, 0, 0, SRCAND);
        BitBlt(workDc, 0, 0, width, height, imageDc, 0, 0, SRCINVERT);
    }
    // Only this last copy touches the target, so the picture appears in one step.
    BitBlt(dc, x, y, width, height, workDc, 0, 0, SRCCOPY);

    SelectObject(maskDc, oldMask);
    SelectObject(imageDc, oldImage);
    SelectObject(workDc, oldWork);
    DeleteDC(maskDc);
    DeleteDC(imageDc);
    DeleteDC(workDc);
    ::DeleteObject(work);
    ::DeleteObject(mask);
}
