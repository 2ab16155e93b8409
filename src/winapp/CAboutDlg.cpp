#include "winapp/CAboutDlg.h"

#include "winapp/SupportLibrary.h"

CAboutDlg::~CAboutDlg() {
    if (m_hNoticeFont) DeleteObject(m_hNoticeFont);
}

std::string CAboutDlg::LinkTarget(int id) {
    if (id == IDC_WEBSITE_LINK) return WebsiteUrl();
    if (id == IDC_SUPPORT_LINK) return SupportUrl();
    return {};
}

std::string CAboutDlg::LinkText(int id) {
    return DisplayAddress(LinkTarget(id));
}

const char* CAboutDlg::WarningNotice() {
    return "Warning: this program is protected by copyright law. Unauthorised copying or distribution of it "
           "may be prosecuted.";
}

const char* CAboutDlg::TrademarkNotice() {
    return "Kelu, Chromium, Firefox and Edge are registered trademarks of their owners. They are named here "
           "only to identify the game portal and the browsers Wenzo works with; the makers of Wenzo are not "
           "affiliated with any of their owners.";
}

int CAboutDlg::LinkAt(POINT screen) const {
    for (int id : {IDC_WEBSITE_LINK, IDC_SUPPORT_LINK}) {
        RECT rect{};
        if (GetWindowRect(GetDlgItem(id), &rect) && PtInRect(&rect, screen)) return id;
    }
    return 0;
}

void CAboutDlg::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 255));
    for (int id : {IDC_WEBSITE_LINK, IDC_SUPPORT_LINK}) {
        RECT rect{};
        GetWindowRect(GetDlgItem(id), &rect);
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        const std::string text = LinkText(id);
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CENTER);
    }
    EndPaint(m_hWnd, &ps);
    if (!m_hNoticeFont) {
        m_hNoticeFont = CreateFontA(11, 5, 0, 0, 200, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, nullptr);
        SendMessageA(GetDlgItem(IDC_WARNING_NOTICE), WM_SETFONT, reinterpret_cast<WPARAM>(m_hNoticeFont), TRUE);
        SendMessageA(GetDlgItem(IDC_TRADEMARK_NOTICE), WM_SETFONT, reinterpret_cast<WPARAM>(m_hNoticeFont), TRUE);
        SetDlgItemTextA(m_hWnd, IDC_WARNING_NOTICE, WarningNotice());
        SetDlgItemTextA(m_hWnd, IDC_TRADEMARK_NOTICE, TrademarkNotice());
    }
}

bool CAboutDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    switch (message) {
        case WM_PAINT:
            OnPaint();
            result = 0;
            return true;
        case WM_MOUSEMOVE: {
            POINT point{};
            GetCursorPos(&point);
            if (LinkAt(point) != 0) SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));  // IDC_HAND
            return false;
        }
        case WM_LBUTTONDOWN: {
            POINT point{};
            GetCursorPos(&point);
            if (const int link = LinkAt(point); link != 0) OpenUrl(LinkTarget(link));
            return false;
        }
        default:
            return Win32Dialog::OnMessage(message, wParam, lParam, result);
    }
}
