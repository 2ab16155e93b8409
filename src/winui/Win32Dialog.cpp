/*
 * Runs a dialog template as modal or modeless through one shared dialog procedure. On
 * WM_INITDIALOG the object pointer passed at creation is stored in DWLP_USER, and it is read back
 * for each later message; WM_NCDESTROY clears it. Subclasses answer through OnMessage, and the
 * procedure returns that result either directly or through DWLP_MSGRESULT.
 */
#include "winui/Win32Dialog.h"

Win32Dialog::~Win32Dialog() {
    if (m_hWnd && !m_bModal) {
        HWND hwnd = m_hWnd;
        m_hWnd = nullptr;
        // Clearing DWLP_USER first means messages sent during destruction find no object.
        SetWindowLongPtrA(hwnd, DWLP_USER, 0);
        DestroyWindow(hwnd);
    }
}

INT_PTR Win32Dialog::DoModal(HWND parent) {
    m_bModal = true;
    return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_nTemplateId), parent, DialogProc,
                           reinterpret_cast<LPARAM>(this));
}

bool Win32Dialog::Create(HWND parent) {
    m_bModal = false;
    // -1 marks a modeless dialog that EndDialog has not closed yet.
    m_nModelessResult = -1;
    return CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_nTemplateId), parent, DialogProc,
                              reinterpret_cast<LPARAM>(this)) != nullptr;
}

void Win32Dialog::EndDialog(INT_PTR result) {
    if (!m_hWnd) return;
    if (m_bModal) {
        ::EndDialog(m_hWnd, result);
    } else {
        m_nModelessResult = result;
        // A modeless dialog is only hidden, and its window stays until the destructor.
        ShowWindow(m_hWnd, SW_HIDE);
    }
}

bool Win32Dialog::OnMessage(UINT message, WPARAM wParam, LPARAM, INT_PTR& result) {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == IDOK) {
            OnOK();
            result = TRUE;
            return true;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            OnCancel();
            result = TRUE;
            return true;
        }
    }
    return false;
}

INT_PTR CALLBACK Win32Dialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Win32Dialog* self = nullptr;
    // WM_INITDIALOG carries the pointer given to DialogBoxParamA or CreateDialogParamA. Messages
    // that arrive before it find no pointer and return FALSE.
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<Win32Dialog*>(lParam);
        SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
        self->m_hWnd = hwnd;
        return self->OnInitDialog();
    }
    self = reinterpret_cast<Win32Dialog*>(GetWindowLongPtrA(hwnd, DWLP_USER));
    if (!self) return FALSE;
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(hwnd, DWLP_USER, 0);
        self->m_hWnd = nullptr;
        self->OnDestroyed();
        return FALSE;
    }
    INT_PTR result = FALSE;
    // FALSE lets the dialog manager do its default processing.
    if (!self->OnMessage(message, wParam, lParam, result)) return FALSE;
    switch (message) {
        // These answer through their own return value, not DWLP_MSGRESULT.
        case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC: case WM_COMPAREITEM:
        case WM_VKEYTOITEM: case WM_CHARTOITEM: case WM_QUERYDRAGICON: case WM_INITDIALOG:
            return result;
        default:
            // For every other message the result goes into DWLP_MSGRESULT, and TRUE tells the
            // dialog manager the message was handled.
            SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, result);
            return TRUE;
    }
}
