#pragma once

#include <windows.h>

// A dialog built from a dialog template of the program's resources, as the framework's dialog
// class is: modal (DoModal) or modeless (Create). The template's messages reach OnMessage; OK and
// Cancel end the dialog unless a subclass takes them.
class Win32Dialog {
public:
    explicit Win32Dialog(int templateId) : m_nTemplateId(templateId) {}
    virtual ~Win32Dialog();
    Win32Dialog(const Win32Dialog&) = delete;
    Win32Dialog& operator=(const Win32Dialog&) = delete;

    // Runs the dialog modally; its end result (IDOK, IDCANCEL, …), or -1 when it could not be made.
    INT_PTR DoModal(HWND parent = nullptr);
    // Makes the dialog modeless (hidden unless the template says visible); false on failure.
    bool Create(HWND parent = nullptr);
    void EndDialog(INT_PTR result);

    HWND GetSafeHwnd() const { return m_hWnd; }
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    int TemplateId() const { return m_nTemplateId; }
    bool IsModal() const { return m_bModal; }
    // The result EndDialog gave a modeless dialog (-1 while it runs).
    INT_PTR ModelessResult() const { return m_nModelessResult; }

protected:
    virtual BOOL OnInitDialog() { return TRUE; }
    // True when handled; result is then the dialog procedure's answer (set into DWLP_MSGRESULT for
    // the messages that need it).
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result);
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // The window is going: the last message it gets.
    virtual void OnDestroyed() {}

    HWND m_hWnd = nullptr;

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    int m_nTemplateId;
    bool m_bModal = false;
    INT_PTR m_nModelessResult = -1;
};
