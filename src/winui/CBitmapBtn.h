#pragma once

#include <windows.h>

#include <array>

#include "shell/SkinDialogState.h"

// A push button of a dialog that shows one of four bitmap faces (normal, hover, pressed,
// disabled) instead of its text. It lights up while the pointer is over it and the program is
// active, holding the mouse capture meanwhile, and shows a pointing-hand cursor.
class CBitmapBtn {
public:
    using Face = SkinDialogState::Face;

    CBitmapBtn() = default;
    ~CBitmapBtn();
    CBitmapBtn(const CBitmapBtn&) = delete;
    CBitmapBtn& operator=(const CBitmapBtn&) = delete;

    // Binds the dialog's control of that id to this object (the data exchange's subclassing).
    bool SubclassDlgItem(int id, HWND dialog);
    HWND GetSafeHwnd() const { return m_hWnd; }

    // Replaces the four faces by the bitmap resources of these ids; a face that fails to load
    // stays empty.
    void LoadBitmaps(int normal, int hover, int pressed, int disabled);
    // The owner's WM_DRAWITEM for this button.
    void DrawItem(const DRAWITEMSTRUCT& item);
    // Which face DrawItem shows for an item state.
    Face FaceFor(UINT itemState) const;

    bool IsHover() const { return m_bHover != 0; }
    HCURSOR HandCursor() const { return m_hCursor; }
    HBITMAP FaceBitmap(Face face) const { return m_faces[static_cast<size_t>(face)]; }

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR data);
    void PreSubclassWindow();
    void DeleteFaces();
    void OnMouseMove(WPARAM flags, LPARAM point);

    HWND m_hWnd = nullptr;
    std::array<HBITMAP, 4> m_faces{};
    BOOL m_bHover = FALSE;
    HCURSOR m_hCursor = nullptr;
};
