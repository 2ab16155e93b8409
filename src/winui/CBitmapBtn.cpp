/*
 * Turns an existing dialog button into an owner-drawn bitmap button by comctl32 subclassing, with
 * id 1 and this object as the reference data. Four face bitmaps are loaded from resources; FaceFor
 * picks one through SkinDialogState::FaceToShow from the pressed, hover and enabled state, and
 * DrawItem blits it. Hover is tracked by capturing the mouse when the pointer enters and releasing
 * capture when it leaves. The subclass is removed at WM_NCDESTROY or in the destructor, whichever
 * comes first.
 */
#include "winui/CBitmapBtn.h"

#include <commctrl.h>
#include <windowsx.h>

#include <string>

CBitmapBtn::~CBitmapBtn() {
    // m_hWnd is null once WM_NCDESTROY has run, so the subclass is removed here only while it is
    // still attached.
    if (m_hWnd) RemoveWindowSubclass(m_hWnd, SubclassProc, 1);
    DeleteFaces();
    if (m_hCursor) DestroyCursor(m_hCursor);
}

bool CBitmapBtn::SubclassDlgItem(int id, HWND dialog) {
    HWND button = ::GetDlgItem(dialog, id);
    if (!button) return false;
    m_hWnd = button;
    // m_hWnd must be set before PreSubclassWindow, which reads and changes the style through it.
    PreSubclassWindow();
    return SetWindowSubclass(button, SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this)) != FALSE;
}

void CBitmapBtn::PreSubclassWindow() {
    const LONG style = GetWindowLongA(m_hWnd, GWL_STYLE);
    // The low four bits of a button style are its type; clearing them before adding BS_OWNERDRAW
    // switches the button to owner drawing. The tab stop is then removed.
    SendMessageA(m_hWnd, BM_SETSTYLE, (style & 0xFFF0) | BS_OWNERDRAW, TRUE);
    SetWindowLongA(m_hWnd, GWL_STYLE, GetWindowLongA(m_hWnd, GWL_STYLE) & ~WS_TABSTOP);
    // The cursor is loaded once per object and reused if the button is subclassed again.
    if (m_hCursor) return;
    // The hand of the old help viewer, as the original did; systems without it get the system's own
    // hand, so the buttons still look clickable.
    char folder[MAX_PATH] = {};
    const UINT n = GetWindowsDirectoryA(folder, MAX_PATH);
    if (n > 0 && n < MAX_PATH) {
        const std::string path = std::string(folder) + "\\winhlp32.exe";
        if (HMODULE module = LoadLibraryA(path.c_str())) {
            if (HCURSOR cursor = LoadCursorA(module, MAKEINTRESOURCEA(106))) {
                // CopyIcon gives this object its own cursor, which stays valid after FreeLibrary
                // and is destroyed in the destructor.
                m_hCursor = CopyIcon(cursor);
            }
            FreeLibrary(module);
        }
    }
    if (!m_hCursor) {
        m_hCursor = CopyIcon(LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));  // IDC_HAND
    }
}

void CBitmapBtn::DeleteFaces() {
    for (HBITMAP& face : m_faces) {
        if (face) DeleteObject(face);
        face = nullptr;
    }
}

// Faces are stored in m_faces in the order normal, hover, pressed, disabled; a resource that fails
// to load leaves a null face. Hover is reset and capture released, so the new faces start unlit.
void CBitmapBtn::LoadBitmaps(int normal, int hover, int pressed, int disabled) {
    DeleteFaces();
    HINSTANCE module = GetModuleHandleW(nullptr);
    const int ids[] = {normal, hover, pressed, disabled};
    for (int i = 0; i < 4; ++i) {
        m_faces[static_cast<size_t>(i)] = LoadBitmapW(module, MAKEINTRESOURCEW(ids[i]));
    }
    m_bHover = FALSE;
    ReleaseCapture();
    if (m_hWnd) InvalidateRect(m_hWnd, nullptr, TRUE);
}

CBitmapBtn::Face CBitmapBtn::FaceFor(UINT itemState) const {
    // The button is pressed when ODS_SELECTED is set and enabled when ODS_DISABLED is clear.
    return SkinDialogState::FaceToShow((itemState & ODS_SELECTED) != 0, m_bHover != FALSE,
                                       (itemState & ODS_DISABLED) == 0);
}

void CBitmapBtn::DrawItem(const DRAWITEMSTRUCT& item) {
    HBITMAP face = FaceBitmap(FaceFor(item.itemState));
    RECT client{};
    GetClientRect(m_hWnd, &client);
    HDC memDc = CreateCompatibleDC(item.hDC);
    // A null face leaves the memory DC's default bitmap selected, and that is what gets copied.
    HGDIOBJ old = face ? SelectObject(memDc, face) : nullptr;
    BitBlt(item.hDC, 0, 0, client.right, client.bottom, memDc, 0, 0, SRCCOPY);
    if (old) SelectObject(memDc, old);
    DeleteDC(memDc);
}

// Capture is the hover mechanism. The first move without capture takes it, lights the button and
// repaints, provided there is an active window and the button has an owner or parent. With capture
// held, moves arrive even outside the button, so any window under the pointer other than the
// button means the pointer has left.
void CBitmapBtn::OnMouseMove(WPARAM flags, LPARAM lParam) {
    // Dragging in from elsewhere with the button held does not light it.
    if ((flags & MK_LBUTTON) && !m_bHover) return;
    if (GetCapture() != m_hWnd) {
        HWND owner = GetWindow(m_hWnd, GW_OWNER);
        if (!owner) owner = GetParent(m_hWnd);
        if (GetActiveWindow() && owner) {
            m_bHover = TRUE;
            SetCapture(m_hWnd);
            InvalidateRect(m_hWnd, nullptr, TRUE);
        }
        return;
    }
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(m_hWnd, &point);
    HWND under = WindowFromPoint(point);
    // No window under the point, or the button itself, leaves the hover state unchanged.
    if (!under || under == m_hWnd) return;
    if (m_bHover) {
        m_bHover = FALSE;
        InvalidateRect(m_hWnd, nullptr, FALSE);
    }
    // With the left button held, capture is kept so the button still receives the release.
    if (!(flags & MK_LBUTTON)) ReleaseCapture();
}

LRESULT CALLBACK CBitmapBtn::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR data) {
    auto* self = reinterpret_cast<CBitmapBtn*>(data);
    switch (message) {
        case WM_MOUSEMOVE: {
            // Default processing runs first, then the hover tracking.
            const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
            self->OnMouseMove(wParam, lParam);
            return result;
        }
        case WM_KILLFOCUS: {
            const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
            self->m_bHover = FALSE;
            InvalidateRect(hwnd, nullptr, TRUE);
            return result;
        }
        case WM_CAPTURECHANGED:
            if (self->m_bHover) {
                ReleaseCapture();
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return DefSubclassProc(hwnd, message, wParam, lParam);
        case WM_SETCURSOR:
            if (self->m_hCursor) {
                SetCursor(self->m_hCursor);
                return TRUE;
            }
            return FALSE;
        // DrawItem covers the whole client area with the face, so skipping the erase avoids a
        // flash of background.
        case WM_ERASEBKGND:
            return 0;
        case WM_NCDESTROY:
            // The subclass is removed and m_hWnd cleared, so the destructor does not touch a
            // destroyed window.
            RemoveWindowSubclass(hwnd, SubclassProc, 1);
            self->m_hWnd = nullptr;
            return DefSubclassProc(hwnd, message, wParam, lParam);
        default:
            return DefSubclassProc(hwnd, message, wParam, lParam);
    }
}
