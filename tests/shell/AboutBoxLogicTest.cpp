/*
 * Checks AboutBoxLogic's hit test for the two link areas, and that its fixed notices contain the
 * required phrases.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/AboutBoxLogic.h"
#include "shell/Geometry.h"

namespace {

// Only the two link areas take clicks, not the captions above them.
TEST(AboutBoxLogic, LinkUnderAPoint) {
    const Rect website = RectAt(211, 99, 134, 18);
    const Rect support = RectAt(11, 99, 165, 18);
    struct Case {
        const char* name;
        Point point;
        int link;
    };
    // From the RectAt values, the web site link spans x 211 to 344 and y 99 to 116, so x 345 is
    // the first column outside. The support link ends at x 175, so 190 falls in the gap.
    const Case cases[] = {
        {"web site, top-left corner", {211, 99}, AboutBoxLogic::IDC_WEBSITE_LINK},
        {"web site, last pixel", {344, 116}, AboutBoxLogic::IDC_WEBSITE_LINK},
        {"past the web site's right edge", {345, 100}, 0},
        {"support", {100, 108}, AboutBoxLogic::IDC_SUPPORT_LINK},
        {"caption above the support link", {100, 90}, 0},
        {"between the two", {190, 108}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AboutBoxLogic::LinkAt(c.point, website, support), c.link) << c.name;
    }
}

TEST(AboutBoxLogic, NoticesSayWhatTheyMust) {
    EXPECT_NE(std::string(AboutBoxLogic::WarningNotice()).find("prosecuted"), std::string::npos);
    const std::string trademarks = AboutBoxLogic::TrademarkNotice();
    EXPECT_NE(trademarks.find("Kelu"), std::string::npos);
    EXPECT_NE(trademarks.find("not affiliated"), std::string::npos);
}

}  // namespace
