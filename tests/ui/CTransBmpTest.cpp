/*
 * Checks CTransBmp, which draws a picture plainly or stretched with exact white treated as
 * transparent, and builds a mask of those white pixels. Each test paints onto a blue canvas, so
 * transparent pixels show as untouched background.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "ui/CTransBmp.h"

namespace {

const QRgb kBackground = qRgb(10, 20, 200);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(220, 0, 0);
// One step off white, to prove that only exact white is transparent.
const QRgb kNearWhite = qRgb(254, 255, 255);

QImage Canvas(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kBackground);
    return image;
}

TEST(TransparentBitmap, WhiteShowsTheBackgroundAndEverythingElseCovers) {
    QImage picture(4, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, kWhite);
    picture.setPixel(1, 0, kRed);
    picture.setPixel(2, 0, kNearWhite);
    picture.setPixel(3, 0, qRgb(0, 0, 0));
    const CTransBmp bmp(picture);

    QImage target = Canvas(6, 1);
    {
        QPainter painter(&target);
        // Drawn at x 1, so the picture covers canvas pixels 1 to 4 and pixels 0 and 5 stay
        // background.
        bmp.Draw(painter, 1, 0);
    }
    EXPECT_EQ(target.pixel(0, 0), kBackground);
    EXPECT_EQ(target.pixel(1, 0), kBackground);
    EXPECT_EQ(target.pixel(2, 0), kRed);
    EXPECT_EQ(target.pixel(3, 0), kNearWhite);
    EXPECT_EQ(target.pixel(4, 0), qRgb(0, 0, 0));
    EXPECT_EQ(target.pixel(5, 0), kBackground);

    const QImage mask = bmp.CreateMask();
    ASSERT_EQ(mask.size(), QSize(4, 1));
    // Mask index 1 marks white, and 0 marks everything else.
    EXPECT_EQ(mask.pixelIndex(0, 0), 1);
    EXPECT_EQ(mask.pixelIndex(1, 0), 0);
    EXPECT_EQ(mask.pixelIndex(2, 0), 0);
    EXPECT_EQ(bmp.GetSize(), QSize(4, 1));
}

TEST(TransparentBitmap, StretchedDrawKeepsTransparencyWithoutWhiteFringes) {
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(kWhite);
    picture.setPixel(1, 1, kRed);
    const CTransBmp bmp(picture);

    QImage target = Canvas(40, 40);
    {
        QPainter painter(&target);
        // Each source pixel becomes a 20 x 20 block, so (2, 2) falls in white and (37, 37) falls
        // in red.
        bmp.StretchDraw(painter, 0, 0, 40, 40);
    }
    EXPECT_EQ(target.pixel(2, 2), kBackground);
    EXPECT_EQ(target.pixel(37, 37), kRed);
    // Where red fades out it blends into the background, never towards white.
    for (int x = 0; x < 40; ++x) {
        // Background green is 20 and red's green is 0, so any green above 20 along row 30 would
        // mean blending with white.
        const QColor c(target.pixel(x, 30));
        EXPECT_LE(c.green(), 20) << "x=" << x;
    }
}

TEST(TransparentBitmap, AReplacedPictureIsDrawnAsItIsNowPlainAndStretched) {
    QImage red(2, 2, QImage::Format_RGB32);
    red.fill(kRed);
    CTransBmp bmp(red);
    const auto draw = [&](const CTransBmp& b, int size) {
        QImage target = Canvas(size, size);
        QPainter painter(&target);
        if (size == 2) {
            b.Draw(painter, 0, 0);
        } else {
            b.StretchDraw(painter, 0, 0, size, size);
        }
        // Ending the painter before returning finishes the painting into target.
        painter.end();
        return target;
    };
    EXPECT_EQ(draw(bmp, 2).pixel(1, 1), kRed);
    EXPECT_EQ(draw(bmp, 20).pixel(10, 10), kRed);
    for (const bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "cleared, then set" : "set");
        QImage white(2, 2, QImage::Format_RGB32);
        white.fill(kWhite);
        // The corner pixel is the only non-white one: red in the clear round, black otherwise.
        white.setPixel(0, 0, clear ? kRed : qRgb(0, 0, 0));
        if (clear) {
            // After Clear, a stretched draw leaves the canvas unchanged.
            bmp.Clear();
            EXPECT_EQ(draw(bmp, 20), Canvas(20, 20));
        }
        bmp.SetImage(white);
        EXPECT_EQ(draw(bmp, 2).pixel(1, 1), kBackground);
        EXPECT_EQ(draw(bmp, 20).pixel(15, 15), kBackground);
        EXPECT_EQ(draw(bmp, 20).pixel(1, 1), white.pixel(0, 0));
        // After SetImage, drawing must match a newly constructed bitmap of the same picture, so
        // nothing of the red picture remains.
        EXPECT_EQ(draw(bmp, 20), draw(CTransBmp(white), 20)) << "the same as a fresh picture";
    }
}

TEST(TransparentBitmap, EmptyBitmapDrawsNothing) {
    const CTransBmp bmp;
    QImage target = Canvas(3, 3);
    {
        QPainter painter(&target);
        bmp.Draw(painter, 0, 0);
        bmp.StretchDraw(painter, 0, 0, 3, 3);
    }
    EXPECT_EQ(target, Canvas(3, 3));
    // An empty bitmap also yields no mask.
    EXPECT_TRUE(bmp.CreateMask().isNull());
}

}  // namespace
