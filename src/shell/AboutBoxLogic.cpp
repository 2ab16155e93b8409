/*
 * Supplies the about box's fixed notice texts and maps a click point to the link area it falls in.
 */
#include "shell/AboutBoxLogic.h"

const char* AboutBoxLogic::RightsNotice() {
    return "A companion for the Vexlo puzzle game.\nCopyright (C) 2026 the Wenzo developers.";
}

const char* AboutBoxLogic::WarningNotice() {
    return "Warning: this program is protected by copyright law. Unauthorised copying or distribution of it "
           "may be prosecuted.";
}

const char* AboutBoxLogic::TrademarkNotice() {
    return "Kelu, Chromium, Firefox and Edge are registered trademarks of their owners. They are named here "
           "only to identify the game portal and the browsers Wenzo works with; the makers of Wenzo are not "
           "affiliated with any of their owners.";
}

// The website area is tested first, so a point inside both areas gives IDC_WEBSITE_LINK, and a
// point in neither gives 0.
int AboutBoxLogic::LinkAt(Point point, const Rect& websiteArea, const Rect& supportArea) {
    if (websiteArea.Contains(point)) return IDC_WEBSITE_LINK;
    if (supportArea.Contains(point)) return IDC_SUPPORT_LINK;
    return 0;
}
