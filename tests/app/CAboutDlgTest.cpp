/*
 * Tests the about dialog as a widget: its title, its size in dialog units, its two notice labels,
 * its default OK button and two hidden link areas. The fixture swaps in a URL opener that records
 * each URL instead of opening it, and puts the previous opener back afterwards, so clicks can be
 * checked without a browser. Mouse events go straight to the dialog at the centres of rectangles
 * given in dialog units. A parameterised suite walks six points, two on links and four off them,
 * and checks the hit test, the cursor shape and what a left click opens.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <vector>

#include "app/CAboutDlg.h"
#include "support/SupportAddresses.h"
#include "support/UrlOpener.h"
#include "ui/DialogFontUnits.h"

namespace {

// Captures what the about box would open.
class AboutBox : public testing::Test {
protected:
    void SetUp() override {
        // SetUrlOpener hands back the opener it replaces; TearDown restores that one, so later
        // tests see the usual opener.
        previous = SetUrlOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override { SetUrlOpener(previous); }

    void Send(QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::NoButton) {
        // A move carries no held buttons, while a press also lists its button as held, as a real
        // press does. The global position is mapped from the dialog, so both positions name the
        // same point.
        QMouseEvent event(type, QPointF(pos), QPointF(dialog.mapToGlobal(pos)), button,
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
        QApplication::sendEvent(&dialog, &event);
    }
    // Centre of a rectangle given in dialog units.
    QPoint Dlu(int x, int y, int w, int h) const { return DialogFontUnits(dialog.font()).Rect(x, y, w, h).center(); }

    // The fixture builds a fresh dialog for each test, before SetUp runs.
    CAboutDlg dialog;
    std::vector<QUrl> opened;
    UrlOpener previous;
};

TEST_F(AboutBox, HasItsTitleSizeAndNotices) {
    EXPECT_EQ(dialog.windowTitle(), "About Vexlo Wenzo");
    // 237 by 140 dialog units, converted with the dialog's own font, so the expected pixel size
    // follows that font.
    EXPECT_EQ(dialog.size(), DialogFontUnits(dialog.font()).Size(237, 140));
    auto* warning = qobject_cast<QLabel*>(dialog.Control(CAboutDlg::IDC_WARNING_NOTICE));
    auto* trademark = qobject_cast<QLabel*>(dialog.Control(CAboutDlg::IDC_TRADEMARK_NOTICE));
    ASSERT_TRUE(warning && trademark);
    EXPECT_FALSE(warning->text().isEmpty());
    EXPECT_TRUE(trademark->text().contains("Kelu"));
    // 11 pixels on a 96-dpi screen, in proportion on others.
    EXPECT_EQ(QFontInfo(warning->font()).pixelSize(), 11 * warning->logicalDpiY() / 96);
    EXPECT_EQ(trademark->frameShadow(), QFrame::Sunken);
    auto* ok = qobject_cast<QPushButton*>(dialog.Control(CAboutDlg::IDOK_BUTTON));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
}

TEST_F(AboutBox, LinkAreasLieUnderTheirCaptionsAndAreHidden) {
    // Both link rectangles sit at y 61, below the captions at y 51, which count as no link. The
    // support area spans x 7 to 117 and the website area x 141 to 230, leaving a gap between them.
    const QRect support = dialog.LinkRect(CAboutDlg::IDC_SUPPORT_LINK);
    const QRect website = dialog.LinkRect(CAboutDlg::IDC_WEBSITE_LINK);
    EXPECT_EQ(support, DialogFontUnits(dialog.font()).Rect(7, 61, 110, 11));
    EXPECT_EQ(website, DialogFontUnits(dialog.font()).Rect(141, 61, 89, 11));
    EXPECT_FALSE(support.intersects(website));
    // The link controls are hidden, so the dialog's own mouse handling, which hit-tests LinkRect,
    // is what reacts to the points tested below.
    EXPECT_TRUE(dialog.Control(CAboutDlg::IDC_SUPPORT_LINK)->isHidden());
    EXPECT_TRUE(dialog.Control(CAboutDlg::IDC_WEBSITE_LINK)->isHidden());
}

struct PointCase {
    const char* name;
    int x, y, w, h;  // an area in dialog units; its centre is the point
    // 0 means the point is on no link.
    int link;
    Qt::CursorShape cursor;
};

class AboutBoxPoint : public AboutBox, public testing::WithParamInterface<PointCase> {};

TEST_P(AboutBoxPoint, HandCursorOnlyOverTheLinks) {
    const PointCase& c = GetParam();
    // For example, the Background case (40, 137, 4 by 2) gives a point about 2 dialog units above
    // the dialog's bottom edge at 140.
    const QPoint pos = Dlu(c.x, c.y, c.w, c.h);
    EXPECT_EQ(dialog.LinkAt(pos), c.link);
    Send(QEvent::MouseMove, pos);
    EXPECT_EQ(dialog.cursor().shape(), c.cursor);
}

TEST_P(AboutBoxPoint, LeftClickOpensOnlyTheLinkUnderIt) {
    const PointCase& c = GetParam();
    Send(QEvent::MouseButtonPress, Dlu(c.x, c.y, c.w, c.h), Qt::LeftButton);
    // A press off any link opens nothing. A press on a link opens exactly one URL: the website URL
    // for the website link, the support URL otherwise.
    if (c.link == 0) {
        EXPECT_TRUE(opened.empty());
    } else {
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], c.link == CAboutDlg::IDC_WEBSITE_LINK ? WebsiteUrl() : SupportUrl());
    }
}

// The name callback adds each case's name to the test name, as in
// Places/AboutBoxPoint.HandCursorOnlyOverTheLinks/SupportLink.
INSTANTIATE_TEST_SUITE_P(
    Places, AboutBoxPoint,
    testing::Values(PointCase{"SupportLink", 7, 61, 110, 11, CAboutDlg::IDC_SUPPORT_LINK, Qt::PointingHandCursor},
                    PointCase{"WebsiteLink", 141, 61, 89, 11, CAboutDlg::IDC_WEBSITE_LINK, Qt::PointingHandCursor},
                    PointCase{"ContactCaption", 9, 51, 88, 8, 0, Qt::ArrowCursor},
                    PointCase{"WebsiteCaption", 137, 51, 88, 8, 0, Qt::ArrowCursor},
                    PointCase{"BetweenTheLinks", 118, 61, 22, 11, 0, Qt::ArrowCursor},
                    PointCase{"Background", 40, 140 - 3, 4, 2, 0, Qt::ArrowCursor}),
    [](const testing::TestParamInfo<PointCase>& info) { return std::string(info.param.name); });

TEST_F(AboutBox, CursorTurnsBackToTheArrowWhenLeavingALink) {
    // The cursor first enters the website link and then moves onto the caption above it, so the
    // test shows the hand is reset and not kept.
    Send(QEvent::MouseMove, Dlu(141, 61, 89, 11));
    ASSERT_EQ(dialog.cursor().shape(), Qt::PointingHandCursor);
    Send(QEvent::MouseMove, Dlu(137, 51, 88, 8));
    EXPECT_EQ(dialog.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(AboutBox, RightClickOnALinkOpensNothing) {
    // Only the left button opens a link.
    Send(QEvent::MouseButtonPress, Dlu(141, 61, 89, 11), Qt::RightButton);
    EXPECT_TRUE(opened.empty());
}

// This test has no fixture because LinkTarget and LinkText are static and nothing is clicked. The
// support target is either a local manual page with a contact fragment or a web page ending in
// contact-support.php.
TEST(AboutBoxLinks, SupportPageEndsInContactSupportOrIsTheManualsContactSection) {
    const QUrl support = CAboutDlg::LinkTarget(CAboutDlg::IDC_SUPPORT_LINK);
    EXPECT_EQ(support, SupportUrl());
    if (support.isLocalFile()) {
        EXPECT_EQ(support.fragment(), "contact");
        EXPECT_EQ(CAboutDlg::LinkText(CAboutDlg::IDC_SUPPORT_LINK), "see the manual");
    } else {
        EXPECT_TRUE(support.path().endsWith("/contact-support.php"));
    }
    EXPECT_EQ(CAboutDlg::LinkTarget(CAboutDlg::IDC_WEBSITE_LINK), WebsiteUrl());
}

}  // namespace
