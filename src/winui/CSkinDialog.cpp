/*
 * Draws a dialog from one skin bitmap loaded at construction. The paint copies the skin into the
 * client area starting at the row SkinSourceTop gives, then writes each slot's text over it. The
 * four bitmap buttons are subclassed at initialisation and drawn through the owner's WM_DRAWITEM.
 * SkinDialogState decides the faces, the enabling and the slot layout, and this code turns those
 * into LoadBitmaps, EnableWindow and invalidation calls. The skin and label font handles belong to
 * the dialog and are deleted in its destructor.
 */
#include "winui/CSkinDialog.h"

CSkinDialog::CSkinDialog(int dialogId, int skinId)
    : Win32Dialog(dialogId), m_hSkin(LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(skinId))) {}

CSkinDialog::~CSkinDialog() {
    if (m_hLabelFont) DeleteObject(m_hLabelFont);
    if (m_hSkin) DeleteObject(m_hSkin);
}

void CSkinDialog::Load(CBitmapBtn& button, const FaceIds& f) {
    button.LoadBitmaps(f.normal, f.hover, f.pressed, f.disabled);
}

SIZE CSkinDialog::SkinBitmapSize() const {
    BITMAP bm{};
    if (!m_hSkin || GetObjectA(m_hSkin, sizeof(bm), &bm) == 0) return {0, 0};
    return {bm.bmWidth, bm.bmHeight};
}

BOOL CSkinDialog::OnInitDialog() {
    // kButtonIds and m_buttons share an index, so button i is the control kButtonIds[i], and
    // ButtonById relies on the same pairing.
    for (size_t i = 0; i < m_buttons.size(); ++i) m_buttons[i].SubclassDlgItem(kButtonIds[i], m_hWnd);
    StartSkinState();
    // A client rectangle starts at 0,0, so right and bottom are the client width and height.
    GetClientRect(m_hWnd, &m_rcClient);
    ResizeClient({m_rcClient.right, m_rcClient.bottom});
    for (int i = 0; i < kButtonCount; ++i) Load(m_buttons[static_cast<size_t>(i)], InitialFaces(i));
    return TRUE;
}

CBitmapBtn* CSkinDialog::ButtonById(int controlId) {
    for (size_t i = 0; i < kButtonIds.size(); ++i) {
        if (kButtonIds[i] == controlId) return &m_buttons[i];
    }
    return nullptr;
}

bool CSkinDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    switch (message) {
        case WM_PAINT:
            OnPaint();
            result = 0;
            return true;
        case WM_ERASEBKGND:
            result = 1;  // nothing erased: the paint covers the whole client area
            return true;
        case WM_SIZE:
            OnSize(LOWORD(lParam), HIWORD(lParam));
            result = 0;
            return true;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            CBitmapBtn* button = ButtonById(static_cast<int>(item->CtlID));
            // An owner-draw item that is none of the four buttons goes to default processing.
            if (!button) return false;
            button->DrawItem(*item);
            result = TRUE;
            return true;
        }
        default:
            return Win32Dialog::OnMessage(message, wParam, lParam, result);
    }
}

bool CSkinDialog::SetLabelText(int slot, const std::string& text, bool invalidate) {
    if (!StoreLabelText(slot, text)) return false;
    // Only that slot's rectangle is repainted, and only once the window exists; a false result
    // from StoreLabelText skips the repaint.
    if (invalidate && m_hWnd) {
        const RECT rect = SlotRect(slot);
        InvalidateRect(m_hWnd, &rect, TRUE);
    }
    return true;
}

RECT CSkinDialog::SlotRect(int slot) const {
    const Rect r = SlotRectangle(slot);
    return RECT{r.left, r.top, r.right, r.bottom};
}

void CSkinDialog::SetAutoPlayButton(bool on) {
    const AutoPlayButtons states = AutoPlayButtonStates(on);
    Load(m_buttons[0], states.autoPlayFaces);
    // Button 0 takes the auto-play faces, button 2 follows showHintEnabled and button 1 follows
    // playHintEnabled.
    EnableWindow(m_buttons[2].GetSafeHwnd(), states.showHintEnabled ? TRUE : FALSE);
    EnableWindow(m_buttons[1].GetSafeHwnd(), states.playHintEnabled ? TRUE : FALSE);
    // UpdateWindow first flushes any pending paint, then the whole client area is invalidated so
    // the next paint shows the new faces.
    UpdateWindow(m_hWnd);
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CSkinDialog::SetCollapseButton(bool expanded) {
    Load(m_buttons[3], CollapseButtonFaces(expanded));
    UpdateWindow(m_hWnd);
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CSkinDialog::OnSize(int, int height) {
    // A height of 0, as when the dialog is minimised, keeps the last client rectangle and passes a
    // height of 0 to ResizeClient.
    if (height > 0) GetClientRect(m_hWnd, &m_rcClient);
    ResizeClient({m_rcClient.right, height > 0 ? m_rcClient.bottom : 0});
}

void CSkinDialog::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    HDC skinDc = CreateCompatibleDC(dc);
    HGDIOBJ oldSkin = SelectObject(skinDc, m_hSkin);
    GetClientRect(m_hWnd, &m_rcClient);
    // The copy starts at the skin's SkinSourceTop row, so the window shows the part of the skin
    // below that offset.
    BitBlt(dc, 0, 0, m_rcClient.right, m_rcClient.bottom, skinDc, 0, SkinSourceTop(), SRCCOPY);

    // The font is created on the first paint and kept until the destructor deletes it.
    if (!m_hLabelFont) {
        // MulDiv(10, 96, 72): 10 points at 96 pixels per inch whatever the screen, as the skin does
        // not scale either.
        m_hLabelFont = CreateFontA(-MulDiv(10, 96, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                   kLabelFontFace);
    }
    HGDIOBJ oldFont = SelectObject(dc, m_hLabelFont);
    // Text is drawn without a background fill, so the skin shows between the glyphs.
    SetBkMode(dc, TRANSPARENT);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        SetTextColor(dc, IsWhiteSlot(slot) ? RGB(255, 255, 255) : RGB(0, 0, 0));
        RECT rect = SlotRect(slot);
        const std::string& text = SlotText(slot);
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_SINGLELINE | DT_NOCLIP);
    }
    // The old font and bitmap are put back before the context is deleted and the paint ends, so
    // neither the label font nor the skin is left selected.
    SelectObject(dc, oldFont);
    SelectObject(skinDc, oldSkin);
    DeleteDC(skinDc);
    EndPaint(m_hWnd, &ps);
}
