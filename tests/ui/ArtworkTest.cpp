/*
 * Checks the bundled pictures: their sizes, that each button face matches the skin where its
 * button sits, and that the hint mark is pure white around a red shape. Pictures are converted to
 * RGB32 first, so pixel comparisons do not depend on the stored format.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "ui/ResourceImage.h"

namespace {

QImage Bitmap(int id) {
    return ResourceImage(id).convertToFormat(QImage::Format_RGB32);
}

TEST(Artwork, EveryPictureHasItsSize) {
    EXPECT_EQ(Bitmap(156).size(), QSize(227, 328));
    EXPECT_EQ(Bitmap(158).size(), QSize(23, 23));
    for (int id : {138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149,
                   150, 151, 152, 153, 154, 155, 159, 160, 161, 162, 163, 164}) {
        EXPECT_EQ(Bitmap(id).size(), QSize(107, 32)) << id;
    }
    EXPECT_EQ(ResourceIcon(133).actualSize(QSize(16, 16)), QSize(16, 16));
    EXPECT_FALSE(ResourceIcon(128).isNull());
    EXPECT_FALSE(ResourceIcon(134).isNull());
}

// The faces are copied opaque, so what lies outside the oval must be the skin behind the button.
TEST(Artwork, FaceCornersMatchTheSkinBehindTheirButton) {
    struct Case {
        const char* name;
        int x, y;
        std::initializer_list<int> faces;
    };
    // x and y are the top-left corner of the button's place on the skin, and every face listed is
    // compared against that spot.
    const Case cases[] = {
        {"AutoPlay / Stop", 114, 235, {150, 151, 152, 164, 153, 154, 155, 159}},
        {"Show Hint", 6, 235, {147, 148, 149, 163}},
        {"Play Hint", 6, 269, {144, 145, 146, 162}},
        {"Collapse / Expand", 114, 269, {138, 139, 140, 160, 141, 142, 143, 161}},
    };
    const QImage skin = Bitmap(156);
    for (const Case& c : cases) {
        for (int id : c.faces) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(id));
            const QImage face = Bitmap(id);
            // These are the four corners of a 107 x 32 face plus one pixel just inside the
            // top-left corner, all outside the oval.
            for (const QPoint p : {QPoint(0, 0), QPoint(106, 0), QPoint(0, 31), QPoint(106, 31), QPoint(2, 1)}) {
                EXPECT_EQ(face.pixel(p), skin.pixel(c.x + p.x(), c.y + p.y()));
            }
        }
    }
}

// White is the hint mark's transparent key: anything nearly white would show as a pale fringe.
TEST(Artwork, HintMarkIsPureWhiteAroundARedTriangle) {
    const QImage mark = Bitmap(158);
    int red = 0;
    for (int y = 0; y < mark.height(); ++y) {
        for (int x = 0; x < mark.width(); ++x) {
            // Drops the alpha byte so that only the colour is compared with white.
            const QRgb p = mark.pixel(x, y) & 0xFFFFFF;
            if (p != 0xFFFFFF) {
                // Any non-white pixel must be clearly dark, with gray below 200, so no near-white
                // fringe slips through.
                EXPECT_LT(qGray(p), 200) << x << "," << y;
                red += qRed(p) > 200 && qGreen(p) < 60;
            }
        }
    }
    EXPECT_EQ(mark.pixel(0, 22) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_GT(red, 60);
    EXPECT_NE(mark.pixel(11, 12) & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
