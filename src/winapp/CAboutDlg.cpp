/*
 * Runs the about dialog. It paints two link captions itself over the rectangles of the web site
 * and support controls, in kLinkColour, and opens the matching target when one is clicked. LinkAt
 * passes both controls' screen rectangles to AboutBoxLogic's hit-test, which the mouse handlers
 * use both for the hand cursor and for the click. The notice font is created on the first paint
 * and deleted in the destructor.
 */
#include "winapp/CAboutDlg.h"

#include "winapp/SupportLibrary.h"

CAboutDlg::~CAboutDlg() {
    if (m_hNoticeFont) DeleteObject(m_hNoticeFont);
}

// Only the two link ids have a target; any other id, including the 0 that LinkAt returns for no
// link, gives an empty string.
std::string CAboutDlg::LinkTarget(int id) {
    if (id == IDC_WEBSITE_LINK) return WebsiteUrl();
    if (id == IDC_SUPPORT_LINK) return SupportUrl();
    return {};
}

std::string CAboutDlg::LinkText(int id) {
    return DisplayAddress(LinkTarget(id));
}

int CAboutDlg::LinkAt(POINT screen) const {
    const auto area = [this](int id) {
        RECT r{};
        // GetWindowRect gives screen coordinates, the same space as the cursor point that
        // GetCursorPos returns.
        GetWindowRect(GetDlgItem(id), &r);
        return Rect{r.left, r.top, r.right, r.bottom};
    };
    return AboutBoxLogic::LinkAt({screen.x, screen.y}, area(IDC_WEBSITE_LINK), area(IDC_SUPPORT_LINK));
}

void CAboutDlg::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kLinkColour);
    for (int id : {IDC_WEBSITE_LINK, IDC_SUPPORT_LINK}) {
        RECT rect{};
        GetWindowRect(GetDlgItem(id), &rect);
        // Passing the RECT as two POINTs maps both corners from screen to dialog client
        // coordinates, where the captions are drawn.
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        const std::string text = LinkText(id);
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CENTER);
    }
    EndPaint(m_hWnd, &ps);
    // Only on the first paint are the font created, set on both notices and their texts filled in;
    // after that the handle is kept until the destructor deletes it.
    if (!m_hNoticeFont) {
        m_hNoticeFont = CreateFontA(kNoticeFontHeight, kNoticeFontWidth, 0, 0, kNoticeFontWeight, FALSE, FALSE, FALSE,
                                    DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                    DEFAULT_PITCH, nullptr);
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
            // The message is still reported as unhandled, so default processing runs after the
            // cursor has been set.
            return false;
        }
        case WM_LBUTTONDOWN: {
            POINT point{};
            GetCursorPos(&point);
            // A click on neither link does nothing here and falls through to default processing
            // like any other click.
            if (const int link = LinkAt(point); link != 0) OpenUrl(LinkTarget(link));
            return false;
        }
        default:
            return Win32Dialog::OnMessage(message, wParam, lParam, result);
    }
}
