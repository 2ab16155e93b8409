/*
 * Tests WenzoDisplay, the thumbnail control. The tests cover how a hint maps to a point on the
 * control and how the mark is drawn and blinks. They also cover which picture a board string
 * selects, whether repainting only the changing region matches a whole repaint, and whether the
 * background is the matching crop of the skin. The Display fixture sizes the control to 211 x 177
 * and gives it a 320 x 395 playfield whose top-left corner is at (100, 50). Paint renders the
 * whole control off-screen, and the blink tests treat each call as one paint of the mark.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <functional>
#include <string>
#include <vector>

#include "ui/ResourceImage.h"
#include "ui/WenzoDisplay.h"

namespace {

// Playfield corners with right and bottom inclusive: 100..419 and 50..444, which spans 320 x 395
// pixels.
constexpr int kL = 100;
constexpr int kT = 50;
constexpr int kR = kL + 319;
constexpr int kB = kT + 394;

class Display : public testing::Test {
protected:
    void SetUp() override {
        display.resize(211, 177);
        display.SetPlayfieldRect(kL, kT, kR, kB);
    }

    QImage Paint() {
        QImage image(display.size(), QImage::Format_RGB32);
        display.render(&image);
        return image;
    }

    // The hint mark's centre is solid red.
    bool MarkAt(const QImage& image, QPoint p) {
        // The thresholds accept only a strong red, so skin or picture pixels do not count as the
        // mark.
        const QColor c(image.pixel(p));
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    }

    static QImage Solid(int w, int h, QRgb colour) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }

    WenzoDisplay display;
};

// Exactly two values act as an aim point in playfield coordinates: the top-left corner maps to (1,
// 6) and the bottom-right to (210, 165). A single value, or three values, selects a fixed spot by
// marker index; for example 0 gives (60, 60) and 4 gives (40, 60). No values leave no point. In
// every case HintPoint(1) stays (-1, -1).
TEST_F(Display, AimPointsMapOntoTheThumbnail) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> actions;
        QPoint expected;
    };
    const Case cases[] = {
        {"bottom-right corner", {kR, kB}, QPoint(210, 165)},
        {"top-left corner", {kL, kT}, QPoint(1, 6)},
        {"marker 0", {0}, QPoint(60, 60)},
        {"marker 3", {3}, QPoint(60, 80)},
        {"marker 4, extra values ignored", {4, 7, 9}, QPoint(40, 60)},
        {"nothing to do", {}, QPoint(-1, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        display.SetHint(c.actions);
        EXPECT_EQ(display.HintPoint(0), c.expected);
        EXPECT_EQ(display.HintPoint(1), QPoint(-1, -1));
    }
}

// The corner aim point maps to (1, 6), so most of the mark lies outside the control. The test
// checks that the part still inside is drawn.
TEST_F(Display, MarkAtThePlayfieldCornerIsDrawnClipped) {
    display.SetBoard("......X.");
    display.SetHint(std::vector<std::int32_t>{kL, kT});
    const QImage image = Paint();
    // The mark's top-left corner lands at (-11, -6); its visible part is red.
    EXPECT_TRUE(MarkAt(image, QPoint(1, 2)));
}

// With always-hint on, the mark shows on even-numbered paints for eight paints and is gone on the
// ninth. Without it, the mark shows on the first paint only.
TEST_F(Display, MarkBlinksWithAlwaysHintAndShowsOnceWithout) {
    struct Case {
        const char* name;
        bool alwaysHint;
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {"always hint", true, {true, false, true, false, true, false, true, false, false}},
        {"single hint", false, {true, false, false}},
    };
    // Playfield point (160, 200) lands here; the ASSERT pins that mapping before any colour checks
    // depend on it.
    const QPoint at(106, 87);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        display.SetAlwaysHint(c.alwaysHint);
        display.SetBoard("......X.");
        display.SetHint(std::vector<std::int32_t>{kL + 160, kT + 200});
        ASSERT_EQ(display.HintPoint(0), at);
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            EXPECT_EQ(MarkAt(Paint(), at), c.shown[i]) << "paint " << i;
        }
        // Clearing the hint lets the next case start with a fresh mark.
        display.SetHint(std::vector<std::int32_t>{});
    }
}

// After one paint the blink phase is on. Setting the same aim point again keeps it on and leaves
// PaintCount at 0, while an aim point 10 pixels to the right turns the phase off.
TEST_F(Display, SameHintKeepsTheBlinkPhaseAndANewOneResetsIt) {
    display.SetAlwaysHint(true);
    display.SetBoard("......X.");
    display.SetHint(std::vector<std::int32_t>{kL + 10, kT + 10});
    Paint();
    ASSERT_TRUE(display.BlinkPhase());
    display.SetHint(std::vector<std::int32_t>{kL + 10, kT + 10});
    EXPECT_TRUE(display.BlinkPhase());
    EXPECT_EQ(display.PaintCount(), 0);
    display.SetHint(std::vector<std::int32_t>{kL + 20, kT + 10});
    EXPECT_FALSE(display.BlinkPhase());
}

// Each board string selects what is drawn. With 'X' at indexes 0 and 3, only marker 0's picture
// appears. With 'X' only at index 3, marker 3's picture appears. With 'X' at index 6, the board
// picture fills the thumbnail, and an empty string draws nothing. Pixels not covered by a picture
// are compared against a fresh display.
TEST_F(Display, FirstVisibleMarkerPictureWinsOverTheBoard) {
    const QRgb green = qRgb(0, 200, 0);
    const QRgb blue = qRgb(0, 0, 230);
    const QRgb magenta = qRgb(230, 0, 230);
    display.SetMarkerPicture(0, Solid(10, 10, green));
    display.SetMarkerPicture(3, Solid(10, 10, blue));
    display.SetBoardPicture(Solid(320, 395, magenta));
    struct Case {
        const char* name;
        const char* board;
        QRgb at0, at3, thumb;
    };
    // A display with no pictures and no playfield, rendered at the same size, gives the pixels
    // expected where nothing is drawn.
    const QImage bare = [&] {
        WenzoDisplay plain;
        plain.resize(display.size());
        QImage image(plain.size(), QImage::Format_RGB32);
        plain.render(&image);
        return image;
    }();
    const QPoint p0(65, 65), p3(65, 85), pThumb(150, 150);
    const Case cases[] = {
        {"markers 0 and 3", "X..X....", green, bare.pixel(p3), bare.pixel(pThumb)},
        {"marker 3", "...X....", bare.pixel(p0), blue, bare.pixel(pThumb)},
        {"in play", "......X.", magenta, magenta, magenta},
        {"no snapshot", "", bare.pixel(p0), bare.pixel(p3), bare.pixel(pThumb)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        display.SetBoard(c.board);
        const QImage image = Paint();
        EXPECT_EQ(image.pixel(p0), c.at0);
        EXPECT_EQ(image.pixel(p3), c.at3);
        EXPECT_EQ(image.pixel(pThumb), c.thumb);
    }
}

// Where two pictures of one size differ, as "x,y wxh".
std::string Differing(const QImage& a, const QImage& b) {
    // A default QRect is null, so when no pixel differs the result reads "0,0 0x0".
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return std::to_string(box.x()) + "," + std::to_string(box.y()) + " " + std::to_string(box.width()) + "x" +
           std::to_string(box.height());
}

// Each monitoring cycle repaints only what ChangingRegion names; painted that way, the display
// must show what a whole repaint shows, step after step (a twin display, fed the same, is
// repainted whole). A blink repaints no more than the mark.
TEST_F(Display, RepaintingOnlyTheChangingRegionShowsWhatAWholeRepaintShows) {
    WenzoDisplay whole;
    whole.resize(display.size());
    whole.SetPlayfieldRect(kL, kT, kR, kB);
    const QRgb magenta = qRgb(230, 0, 230);
    const QRgb green = qRgb(0, 200, 0);
    QImage shown = Paint();
    QImage reference(whole.size(), QImage::Format_RGB32);
    whole.render(&reference);
    // Both displays must start out identical, or later differences could not be blamed on partial
    // repainting.
    ASSERT_EQ(shown, reference);
    struct Step {
        const char* name;
        std::function<void(WenzoDisplay&)> change;
        bool onlyMarks;
    };
    const std::vector<std::int32_t> aim{kL + 160, kT + 200};
    const std::vector<std::int32_t> otherAim{kL + 40, kT + 300};
    const std::vector<Step> steps = {
        {"board in play", [](WenzoDisplay& d) { d.SetBoard("......X."); }, false},
        {"board picture", [&](WenzoDisplay& d) { d.SetBoardPicture(Solid(320, 395, magenta)); }, false},
        {"always hint on", [](WenzoDisplay& d) { d.SetAlwaysHint(true); }, true},
        {"hint", [&](WenzoDisplay& d) { d.SetHint(aim); }, true},
        {"blink off", [&](WenzoDisplay& d) { d.SetHint(aim); }, true},
        {"blink on", [&](WenzoDisplay& d) { d.SetHint(aim); }, true},
        {"hint moves", [&](WenzoDisplay& d) { d.SetHint(otherAim); }, true},
        {"unchanged board", [](WenzoDisplay& d) { d.SetBoard("......X."); }, true},
        {"marker picture", [&](WenzoDisplay& d) { d.SetMarkerPicture(3, Solid(10, 10, green)); }, false},
        {"marker shows", [](WenzoDisplay& d) { d.SetBoard("...X...."); }, false},
        {"hint cleared", [](WenzoDisplay& d) { d.SetHint(std::vector<std::int32_t>{}); }, true},
        {"nothing changes", [](WenzoDisplay& d) { d.SetBoard("...X...."); }, true},
        {"always hint off", [](WenzoDisplay& d) { d.SetAlwaysHint(false); }, true},
        {"single hint", [](WenzoDisplay& d) { d.SetHint(std::vector<std::int32_t>{3}); }, true},
        {"single hint gone", [](WenzoDisplay& d) { d.SetBoard("...X...."); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(display);
        step.change(whole);
        const QRegion region = display.ChangingRegion();
        if (step.onlyMarks) {
            int area = 0;
            for (const QRect& r : region) {
                area += r.width() * r.height();
            }
            EXPECT_LE(area, 2 * 40 * 40);
        }
        // render() puts the region's top-left corner at the offset given.
        const QRegion painted = region.isEmpty() ? QRegion(0, 0, 1, 1) : region;
        display.render(&shown, painted.boundingRect().topLeft(), painted);
        whole.render(&reference);
        // The whole display is rendered in full each step, so any pixel the partial repaint missed
        // shows up here with its bounding box.
        EXPECT_TRUE(shown == reference) << "differs in " << Differing(shown, reference);
        EXPECT_EQ(display.PaintCount(), whole.PaintCount());
        EXPECT_EQ(display.BlinkPhase(), whole.BlinkPhase());
    }
}

// Skin 156 is the one PreviewDialog uses, and (8, 11, 211 x 177) is where it places the display.
TEST_F(Display, BackgroundIsTheSkinBehindTheControl) {
    const QImage skin = ResourceImage(156).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(Paint(), skin.copy(8, 11, 211, 177));
}

}  // namespace

namespace {

// Without a playfield, an aim point yields no hint point, while a marker index still maps to its
// fixed spot.
TEST(DisplayWithoutPlayfield, AimPointBeforeThePlayfieldIsKnownShowsNoMark) {
    WenzoDisplay display;
    display.SetHint(std::vector<std::int32_t>{100, 100});
    EXPECT_EQ(display.HintPoint(0), QPoint(-1, -1));
    display.SetHint(std::vector<std::int32_t>{2});
    EXPECT_EQ(display.HintPoint(0), QPoint(60, 80));
}

}  // namespace
