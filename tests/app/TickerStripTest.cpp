/*
 * Tests TickerStrip, the news strip placed on a parent at a given rectangle, driving it by hand.
 * Start shows it, ScrollStep moves the text one character, and Rebuild chooses the active records
 * again, ending the strip when none remain. The Strip fixture fixes the clock at Now() and
 * measures with FixedWidthFit, so a 70-pixel strip fits exactly ten characters whatever the font.
 * guard is a QPointer that turns null once the strip is deleted, which shows that an ended strip
 * removes itself.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "TickerFixture.h"
#include "app/TickerStrip.h"

namespace {

using namespace ticker_fixture;

// Thirty distinct characters, three strips' worth at ten each, so every scroll offset shows
// different text.
const QString kThirty = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");

class Strip : public testing::Test {
protected:
    TickerStrip* Make(std::vector<TickerRecord> records, int width = 70) {
        auto* strip = new TickerStrip(&parent, QRect(10, 20, width, 14), std::move(records), MainWindowTicker());
        strip->SetClock([] { return Now(); });
        strip->SetFitMeasure(FixedWidthFit);
        guard = strip;
        return strip;
    }
    static void DeliverDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QWidget parent;
    QPointer<TickerStrip> guard;
};

TEST_F(Strip, TextWiderThanTheStripScrollsOneCharacterPerStepAndWrapsAfterItsLength) {
    TickerStrip* strip = Make({Active(kThirty.toStdString())});
    strip->Start();
    ASSERT_FALSE(strip->isHidden());
    std::vector<QString> shown{strip->Shown()};
    for (int step = 1; step <= 30; ++step) {
        strip->ScrollStep();
        shown.push_back(strip->Shown());
    }
    // Steps 0 to 20 still leave at least ten characters, shown without a wrap.
    for (int k = 0; k <= 20; ++k) EXPECT_EQ(shown[k], kThirty.mid(k)) << "step " << k;
    // Fewer than ten characters left: the gap and the text's start follow its end.
    for (int k = 21; k < 30; ++k) EXPECT_EQ(shown[k], kThirty.mid(k) + " ... " + kThirty) << "step " << k;
    // After thirty steps the text is back at its start.
    EXPECT_EQ(shown[30], kThirty);
    // The position is already one ahead of the offset shown, ready for the next step.
    EXPECT_EQ(strip->ScrollPosition(), 1);
}

TEST_F(Strip, TextThatFitsStaysStill) {
    TickerStrip* strip = Make({Active("Hello")});
    strip->Start();
    for (int i = 0; i < 5; ++i) strip->ScrollStep();
    // Five characters fit in ten, so no step moves them and the position never leaves 0.
    EXPECT_EQ(strip->Shown(), "Hello");
    EXPECT_EQ(strip->ScrollPosition(), 0);
}

TEST_F(Strip, ShrinkingRebuildRestartsTheScroll) {
    // The long message shows for rebuild counters 0 and 1 only.
    TickerStrip* strip = Make({Active(kThirty.toStdString(), 2), Active("SHORTMESSAGE")});
    strip->Start();
    for (int i = 0; i < 24; ++i) strip->ScrollStep();
    // One ahead of what shows: after 24 steps the strip shows from character 24 and holds 25 for
    // the next step.
    ASSERT_EQ(strip->ScrollPosition(), 25);
    // After three rebuilds the long message's two showings are used up, which leaves only the
    // short one.
    strip->Rebuild();
    strip->Rebuild();
    strip->Rebuild();
    ASSERT_EQ(strip->Text(), "SHORTMESSAGE");
    // Position 25 is past the end of the shorter text, so the scroll starts over and this step
    // shows it from its start.
    strip->ScrollStep();
    EXPECT_EQ(strip->Shown(), "SHORTMESSAGE");
    EXPECT_EQ(strip->ScrollPosition(), 1);
    strip->ScrollStep();
    EXPECT_EQ(strip->Shown(), "HORTMESSAGE");
}

TEST_F(Strip, DisplayCountThreeEndsTheStripAtTheRebuildAtFourSeconds) {
    TickerStrip* strip = Make({Active("Three times", 3)});
    strip->Start();
    EXPECT_TRUE(strip->TimersRunning());
    // Each of the first three rebuilds, one a second, still shows the text. The fourth ends the
    // strip.
    for (int second = 1; second <= 3; ++second) {
        strip->Rebuild();
        EXPECT_EQ(strip->Text(), "Three times") << "at " << second << " s";
        EXPECT_FALSE(strip->IsEnded());
    }
    strip->Rebuild();
    EXPECT_TRUE(strip->IsEnded());
    // Ending hides the strip and stops its timers at once, while the object goes with the next
    // deferred delete.
    EXPECT_TRUE(strip->isHidden());
    EXPECT_FALSE(strip->TimersRunning());
    DeliverDeletes();
    EXPECT_TRUE(guard.isNull());
}

TEST_F(Strip, NothingActiveAtStartStaysHiddenAndGoesAtTheFirstRebuild) {
    TickerStrip* strip = Make({NotYet("Later")});
    strip->Start();
    // A record that is not active yet leaves nothing to show, so the strip starts hidden.
    EXPECT_TRUE(strip->isHidden());
    EXPECT_TRUE(strip->Shown().isEmpty());
    strip->Rebuild();
    DeliverDeletes();
    EXPECT_TRUE(guard.isNull());
}

TEST_F(Strip, SitsAtThePlaceholderAndPaintsWhiteOnRed) {
    TickerStrip* strip = Make({Active("WWWWWWWWWWWWWW")});
    strip->Start();
    EXPECT_EQ(strip->geometry(), QRect(10, 20, 70, 14));
    EXPECT_EQ(strip->parentWidget(), &parent);
    QImage image(strip->size(), QImage::Format_RGB32);
    strip->render(&image);
    // The top-right pixel is background, painted pure red.
    EXPECT_EQ(image.pixelColor(69, 0), QColor(255, 0, 0));
    bool white = false;
    // Some pixel must be near white, which is the text colour.
    for (int x = 0; x < image.width() && !white; ++x) {
        for (int y = 0; y < image.height() && !white; ++y) white = image.pixelColor(x, y).lightness() > 200;
    }
    EXPECT_TRUE(white);
}

// A 60 KB line or 1300 records cost what a short line does: each step cuts out and draws only the
// characters that fit and the one cut by the edge, and the strip looks the same.
TEST_F(Strip, OnlyWhatShowsIsLaidOutHoweverLongTheNews) {
    // Three inputs share the same first thirty characters: a short line, a line grown past 60,000
    // characters, and 1,300 records headed by the short one.
    const std::string start = kThirty.toStdString();
    std::string longLine = start;
    while (longLine.size() < 60000) longLine += " and more news from the portal";
    std::vector<TickerRecord> many{Active(start)};
    for (int i = 0; i < 1299; ++i) many.push_back(Active("Record " + std::to_string(i)));
    const struct {
        const char* name;
        std::vector<TickerRecord> records;
    } cases[] = {{"short line", {Active(start)}}, {"60 KB line", {Active(longLine)}}, {"1300 records", many}};

    std::vector<QImage> firstPictures;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TickerStrip* strip = Make(c.records);
        strip->Start();
        ASSERT_FALSE(strip->isHidden());
        for (int step = 0; step < 40; ++step) {
            if (step > 0) strip->ScrollStep();
            // At most the ten characters that fit plus the one cut by the right edge are laid out.
            EXPECT_LE(strip->Visible().size(), 11) << "step " << step;
            EXPECT_TRUE(strip->Shown().startsWith(strip->Visible())) << "step " << step;
            // Visible is exactly the first min(11, length) characters of Shown.
            EXPECT_EQ(strip->Visible().size(), std::min<qsizetype>(11, strip->Shown().size())) << "step " << step;
        }
        // Deleted at once, so each case starts with no strip left on the parent.
        delete strip;

        // With the real font: the first picture is the same whatever follows the part that shows.
        TickerStrip* real = new TickerStrip(&parent, QRect(10, 20, 70, 14), c.records, MainWindowTicker());
        real->SetClock([] { return Now(); });
        real->Start();
        // With the real font, the laid-out part still stays well under 40 characters.
        EXPECT_LT(real->Visible().size(), 40);
        QImage image(real->size(), QImage::Format_RGB32);
        real->render(&image);
        firstPictures.push_back(image);
        delete real;
    }
    // Identical first pictures show that nothing past the visible part changes the drawing.
    EXPECT_EQ(firstPictures[1], firstPictures[0]);
    EXPECT_EQ(firstPictures[2], firstPictures[0]);
}

}  // namespace
