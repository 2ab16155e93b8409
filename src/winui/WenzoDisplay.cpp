/*
 * Paints a subclassed static control from BoardDisplayState's plan. The skin bitmap is drawn as
 * the background. On top of it goes either one marker picture at its anchor or the board picture
 * stretched into the thumbnail, then a hint mark at each planned point. Setters update the state
 * and invalidate the control. The pictures are CTransBmp objects, so their white pixels let the
 * background show.
 */
#include "winui/WenzoDisplay.h"

#include <commctrl.h>

#include "winui/CBufferDC.h"

namespace {

constexpr int kSkinId = 156;
constexpr int kHintMarkId = 158;

}  // namespace

WenzoDisplay::WenzoDisplay() : m_hBackground(LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kSkinId))) {
    m_hintMark.LoadBitmap(kHintMarkId);
}

WenzoDisplay::~WenzoDisplay() {
    if (m_hWnd) RemoveWindowSubclass(m_hWnd, SubclassProc, 1);
    if (m_hBackground) DeleteObject(m_hBackground);
}

bool WenzoDisplay::SubclassDlgItem(int id, HWND dialog) {
    m_hWnd = ::GetDlgItem(dialog, id);
    // Subclass id 1 matches the removals in the destructor and on WM_NCDESTROY, and the object
    // pointer travels as the subclass data.
    return m_hWnd && SetWindowSubclass(m_hWnd, SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

void WenzoDisplay::SetBoard(std::string_view text) {
    SetBoardText(text);
    if (m_hWnd) InvalidateRect(m_hWnd, nullptr, TRUE);
}

void WenzoDisplay::SetHint(std::span<const std::int32_t> actions) {
    ChooseHintPoints(actions);
    if (m_hWnd) InvalidateRect(m_hWnd, nullptr, TRUE);
}

void WenzoDisplay::SetMarkerPicture(int index, const Bitmap& picture) {
    // An index outside 0 to kMarkerCount - 1 is ignored.
    if (index >= 0 && index < kMarkerCount) m_markerPictures[static_cast<size_t>(index)].SetPicture(picture);
}

void WenzoDisplay::OnPaint() {
    CBufferDC buffer(m_hWnd);
    HDC dc = buffer.GetSafeHdc();
    RECT window{};
    GetWindowRect(m_hWnd, &window);
    HDC skinDc = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(skinDc, m_hBackground);
    // The window rectangle gives the control's size, and copying from kSkinOrigin shows the part
    // of the background bitmap at that offset.
    BitBlt(dc, 0, 0, window.right - window.left, window.bottom - window.top, skinDc, kSkinOrigin.x, kSkinOrigin.y,
           SRCCOPY);
    SelectObject(skinDc, old);
    DeleteDC(skinDc);

    const PaintPlan plan = PlanPaint();
    if (plan.picture == Picture::Marker) {
        const Point at = AnchorOf(plan.marker);
        m_markerPictures[static_cast<size_t>(plan.marker)].Draw(dc, at.x, at.y);
    } else if (plan.picture == Picture::Board) {
        m_boardPicture.StretchDraw(dc, kThumbnail.left, kThumbnail.top, kThumbnail.Width(), kThumbnail.Height());
    }
    for (const Point& mark : plan.marks) m_hintMark.Draw(dc, mark.x, mark.y);
}

LRESULT CALLBACK WenzoDisplay::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR data) {
    auto* self = reinterpret_cast<WenzoDisplay*>(data);
    switch (message) {
        case WM_PAINT:
            self->OnPaint();
            return 0;
        case WM_ERASEBKGND:
            // Nothing is erased, because the buffered paint covers the control with the skin.
            return 0;
        case WM_NCDESTROY:
            RemoveWindowSubclass(hwnd, SubclassProc, 1);
            // Clearing m_hWnd keeps the destructor from removing the subclass of a window that is
            // gone, and keeps the setters from invalidating it.
            self->m_hWnd = nullptr;
            return DefSubclassProc(hwnd, message, wParam, lParam);
        default:
            return DefSubclassProc(hwnd, message, wParam, lParam);
    }
}
