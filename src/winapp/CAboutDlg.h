#pragma once

#include <windows.h>

#include <string>

#include "shell/AboutBoxLogic.h"
#include "winui/Win32Dialog.h"

// The about box (template 100): the program's name and notices, and two links drawn in blue over
// the hidden controls 1062 (web site) and 1063 (support), which open in the default browser.
// AboutBoxLogic holds the content and the links' hit-test.
class CAboutDlg : public Win32Dialog, public AboutBoxLogic {
public:
    CAboutDlg() : Win32Dialog(IDD) {}
    ~CAboutDlg() override;

    static std::string LinkText(int id);
    static std::string LinkTarget(int id);
    // The link control under a point in screen coordinates; 0 for none.
    int LinkAt(POINT screen) const;

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

private:
    void OnPaint();

    HFONT m_hNoticeFont = nullptr;
};
