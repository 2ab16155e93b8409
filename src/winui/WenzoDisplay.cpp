#include "winui/WenzoDisplay.h"

#include <commctrl.h>

#include <algorithm>
#include <limits>

#include "winui/CBufferDC.h"

namespace {

constexpr int kSkinId = 156;
constexpr int kHintMarkId = 158;
constexpr POINT kNoHint{-1, -1};
constexpr std::array<POINT, WenzoDisplay::kMarkerCount> kAnchors = {
    POINT{60, 60}, POINT{60, 80}, POINT{60, 80}, POINT{60, 80},
    POINT{40, 60}, POINT{60, 80}, POINT{60, 80}, POINT{60, 80}};
// Only the first five snapshot positions have pictures worth showing instead of the board.
constexpr int kPicturePositions = 5;

bool Same(const POINT& a, const POINT& b) {
    return a.x == b.x && a.y == b.y;
}

}  // namespace

WenzoDisplay::WenzoDisplay() : m_hBackground(LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kSkinId))) {
    m_hintMark.LoadBitmap(kHintMarkId);
    m_hintPoints.fill(kNoHint);
    m_previousHintPoints.fill(POINT{0, 0});
}

WenzoDisplay::~WenzoDisplay() {
    if (m_hWnd) RemoveWindowSubclass(m_hWnd, SubclassProc, 1);
    if (m_hBackground) DeleteObject(m_hBackground);
}

bool WenzoDisplay::SubclassDlgItem(int id, HWND dialog) {
    m_hWnd = ::GetDlgItem(dialog, id);
    return m_hWnd && SetWindowSubclass(m_hWnd, SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

void WenzoDisplay::SetBoard(std::string_view text) {
    m_snapshotText.assign(text);
    if (m_hWnd) InvalidateRect(m_hWnd, nullptr, TRUE);
}

void WenzoDisplay::SetHint(std::span<const std::int32_t> actions) {
    m_nPaintCount = 0;
    m_hintPoints.fill(kNoHint);
    if (actions.size() == 2) {
        const double w0 = m_playfield.right - m_playfield.left + 1;
        const double h0 = m_playfield.bottom - m_playfield.top + 1;
        if (w0 > 0 && h0 > 0) {
            const double w = std::min(w0, 210.0);
            const double h = std::min(h0, 160.0);
            m_hintPoints[0] = POINT{static_cast<LONG>(w / w0 * (actions[0] - m_playfield.left) + 1),
                                    static_cast<LONG>(h / h0 * (actions[1] - m_playfield.top) + 6)};
        }
    } else if (!actions.empty() && actions[0] >= 0 && actions[0] < kMarkerCount) {
        m_hintPoints[0] = kAnchors[static_cast<size_t>(actions[0])];
    }
    if (!std::equal(m_hintPoints.begin(), m_hintPoints.end(), m_previousHintPoints.begin(), Same)) {
        m_bBlinkPhase = false;
    }
    m_previousHintPoints = m_hintPoints;
    if (m_hWnd) InvalidateRect(m_hWnd, nullptr, TRUE);
}

void WenzoDisplay::SetPlayfieldRect(int left, int top, int right, int bottom) {
    m_playfield = RECT{left, top, right, bottom};
}

void WenzoDisplay::SetBoardPicture(const Bitmap& picture) {
    m_boardPicture.SetPicture(picture);
}

void WenzoDisplay::SetMarkerPicture(int index, const Bitmap& picture) {
    if (index >= 0 && index < kMarkerCount) m_markerPictures[static_cast<size_t>(index)].SetPicture(picture);
}

POINT WenzoDisplay::HintPoint(int index) const {
    return index >= 0 && index < kHintCount ? m_hintPoints[static_cast<size_t>(index)] : kNoHint;
}

POINT WenzoDisplay::PictureAnchor(int index) {
    return index >= 0 && index < kMarkerCount ? kAnchors[static_cast<size_t>(index)] : kNoHint;
}

void WenzoDisplay::OnPaint() {
    CBufferDC buffer(m_hWnd);
    HDC dc = buffer.GetSafeHdc();
    RECT window{};
    GetWindowRect(m_hWnd, &window);
    HDC skinDc = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(skinDc, m_hBackground);
    BitBlt(dc, 0, 0, window.right - window.left, window.bottom - window.top, skinDc, kSkinOrigin.x, kSkinOrigin.y,
           SRCCOPY);
    SelectObject(skinDc, old);
    DeleteDC(skinDc);
    if (m_snapshotText.empty()) return;

    const int positions = std::min<int>(kPicturePositions, static_cast<int>(m_snapshotText.size()));
    int marker = -1;
    for (int i = 0; i < positions; ++i) {
        if (m_snapshotText[static_cast<size_t>(i)] == 'X') {
            marker = i;
            break;
        }
    }
    if (marker >= 0) {
        const POINT at = kAnchors[static_cast<size_t>(marker)];
        m_markerPictures[static_cast<size_t>(marker)].Draw(dc, at.x, at.y);
    } else {
        m_boardPicture.StretchDraw(dc, kThumbnail.left, kThumbnail.top, kThumbnail.right - kThumbnail.left,
                                   kThumbnail.bottom - kThumbnail.top);
    }
    for (POINT& point : m_hintPoints) {
        if (point.x < 0 || point.y < 0) continue;
        if (!m_bBlinkPhase || !m_bAlwaysHint) m_hintMark.Draw(dc, point.x - 12, point.y - 12);
        if (m_nPaintCount > 5 || !m_bAlwaysHint) point = kNoHint;
    }
    if (m_nPaintCount < std::numeric_limits<std::int32_t>::max()) ++m_nPaintCount;
    m_bBlinkPhase = !m_bBlinkPhase;
}

LRESULT CALLBACK WenzoDisplay::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR data) {
    auto* self = reinterpret_cast<WenzoDisplay*>(data);
    switch (message) {
        case WM_PAINT:
            self->OnPaint();
            return 0;
        case WM_ERASEBKGND:
            return 0;
        case WM_NCDESTROY:
            RemoveWindowSubclass(hwnd, SubclassProc, 1);
            self->m_hWnd = nullptr;
            return DefSubclassProc(hwnd, message, wParam, lParam);
        default:
            return DefSubclassProc(hwnd, message, wParam, lParam);
    }
}
