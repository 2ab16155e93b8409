#pragma once

#include <windows.h>

#include <string>

#include "winui/Win32Dialog.h"

// The about box (template 100): the program's name and notices, and two links drawn in blue over
// the hidden controls 1062 (web site) and 1063 (support), which open in the default browser.
class CAboutDlg : public Win32Dialog {
public:
    enum : int { IDD = 100 };
    enum ControlId : int {
        IDC_TRADEMARK_NOTICE = 999,
        IDC_WARNING_NOTICE = 1000,
        IDC_WEBSITE_LINK = 1062,
        IDC_SUPPORT_LINK = 1063,
    };

    CAboutDlg() : Win32Dialog(IDD) {}
    ~CAboutDlg() override;

    static std::string LinkText(int id);
    static std::string LinkTarget(int id);
    static const char* WarningNotice();
    static const char* TrademarkNotice();
    // The link control under a point in screen coordinates; 0 for none.
    int LinkAt(POINT screen) const;

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

private:
    void OnPaint();

    HFONT m_hNoticeFont = nullptr;
};
