#pragma once

#include <cstdint>

#include "platform/Platform.h"

// The about box's content and its links, whatever draws it: dialog template 100's ids, the
// notices, the notice font and which link a point falls on. A shell's CAboutDlg derives from it.
class AboutBoxLogic {
public:
    enum : int { IDD = 100 };
    enum ControlId : int {
        IDC_TRADEMARK_NOTICE = 999,
        IDC_WARNING_NOTICE = 1000,
        IDC_WEBSITE_LINK = 1062,
        IDC_SUPPORT_LINK = 1063,
        IDOK_BUTTON = 1,
    };
    static constexpr const char* kTitle = "About Vexlo Wenzo";
    static constexpr const char* kProgramName = "Vexlo Wenzo 1.0 - Kelu version";
    // The links are drawn in blue (0x00BBGGRR).
    static constexpr std::uint32_t kLinkColour = 0x00FF0000;
    // The notices' font: 11 pixels high, 5 wide, weight 200.
    static constexpr int kNoticeFontHeight = 11;
    static constexpr int kNoticeFontWidth = 5;
    static constexpr int kNoticeFontWeight = 200;

    virtual ~AboutBoxLogic() = default;

    static const char* RightsNotice();
    static const char* WarningNotice();
    static const char* TrademarkNotice();

    // The link whose area holds the point (the web site's first): 1062, 1063 or 0 for none; all
    // three in the same coordinates.
    static int LinkAt(Point point, const Rect& websiteArea, const Rect& supportArea);
};
