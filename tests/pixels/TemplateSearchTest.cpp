/*
 * Checks the fast template search against fixed cases and against reference::FindTemplate, the
 * plain scan. The fixed cases cover the reported centre, raster-order priority, inclusive
 * per-channel tolerance read from ColourTolerance, exact comparison for paletted pictures, and
 * failures that leave the point unchanged. The differential tests build pictures with
 * EdgePictures, whose channels sit on the tolerance, just past it or unchanged. These tests
 * require the same outcome and point as the plain scan, and FindTemplateInRect is compared with
 * scanning a crop of WindowSnapshot.
 */
#include <algorithm>
#include <cstdlib>
#include <random>

#include "PixelFixtures.h"
#include "ReferencePixels.h"
#include "pixels/TemplateSearch.h"

namespace {

// Grey picture with the template's pattern stamped at the given top-left corners.
Bitmap WithStamps(int width, int height, const Bitmap& stamp, std::initializer_list<Point> corners) {
    // Grey background; where stamps overlap, later ones cover earlier ones.
    Bitmap picture = Filled(width, height, 0x808080);
    for (Point c : corners) {
        DrawPicture(picture, stamp, c.x, c.y);
    }
    return picture;
}

Bitmap Pattern(int width, int height) {
    Bitmap b(width, height, 32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A two-colour checkerboard, so the stamp differs from the grey around it and from its
            // own copy moved by one column.
            b.SetPixel(x, y, ((x + y) % 2) ? 0xFF9600 : 0x1020F0);
        }
    }
    return b;
}

using TemplateSearch = PixelTest;

TEST_F(TemplateSearch, ReportsTheCentreRoundedDown) {
    const Bitmap templ = Pattern(7, 23);
    const Bitmap picture = WithStamps(200, 100, templ, {{100, 50}});
    Point found;
    ASSERT_TRUE(FindTemplate(&picture, &templ, found));
    // The centre is the corner plus half of each side, rounded down: 100 + 7 / 2 = 103 and 50 + 23
    // / 2 = 61.
    EXPECT_EQ(found, (Point{103, 61}));
}

TEST_F(TemplateSearch, FirstMatchInRasterOrderWins) {
    struct Case {
        const char* name;
        Point first;
        Point second;
        Point expectedCorner;
    };
    const Case cases[] = {
        {"higher one wins although further right", {30, 5}, {2, 20}, {30, 5}},
        {"at equal height the left one wins", {40, 10}, {12, 10}, {12, 10}},
    };
    const Bitmap templ = Pattern(4, 3);
    for (const Case& c : cases) {
        const Bitmap picture = WithStamps(60, 40, templ, {c.first, c.second});
        Point found;
        ASSERT_TRUE(FindTemplate(&picture, &templ, found)) << c.name;
        // For the 4 x 3 template the centre is the corner plus (4 / 2, 3 / 2) = (2, 1).
        EXPECT_EQ(found, (Point{c.expectedCorner.x + 2, c.expectedCorner.y + 1})) << c.name;
    }
}

TEST_F(TemplateSearch, ToleranceIsInclusivePerChannel) {
    struct Case {
        const char* name;
        uint32_t picturePixel;
        int tolerance;
        bool found;
    };
    // The template is 0xFF9600. 0xFD9802 is 2 off in every channel and still matches at tolerance
    // 2, while one channel 3 off fails. 0xE0B020 is 31, 26 and 32 off, all within 35.
    const Case cases[] = {
        {"every channel off by 2", 0xFD9802, 2, true},
        {"red off by 3", 0xFC9600, 2, false},
        {"blue off by 3", 0xFF9603, 2, false},
        {"raised tolerance", 0xE0B020, 35, true},
    };
    const Bitmap templ = Filled(1, 1, 0xFF9600);
    for (const Case& c : cases) {
        const Bitmap picture = Filled(3, 3, c.picturePixel);
        // The search reads the global ColourTolerance, which the fixture sets back to 2 after the
        // test.
        ColourTolerance = c.tolerance;
        Point found{-7, -7};
        EXPECT_EQ(FindTemplate(&picture, &templ, found), c.found) << c.name;
        if (!c.found) {
            EXPECT_EQ(found, (Point{-7, -7})) << c.name << ": point left unchanged";
        }
    }
}

TEST_F(TemplateSearch, PalettedPicturesCompareExactly) {
    Bitmap picture(5, 5, 8);
    picture.Palette()[1] = 0xFD9802;
    picture.Palette()[2] = 0xFF9600;
    picture.Fill(1);
    const Bitmap templ = Filled(2, 2, 0xFF9600);
    Point found;
    // Palette entry 1 is only 2 off the template colour in each channel, yet it fails, because
    // paletted pictures compare exactly.
    EXPECT_FALSE(FindTemplate(&picture, &templ, found)) << "no tolerance for paletted pictures";
    // Index 2 holds the template colour exactly, so this 2 x 2 block at (3, 1) matches, with
    // centre (3 + 1, 1 + 1) = (4, 2).
    picture.SetPixel(3, 1, 2);
    picture.SetPixel(4, 1, 2);
    picture.SetPixel(3, 2, 2);
    picture.SetPixel(4, 2, 2);
    ASSERT_TRUE(FindTemplate(&picture, &templ, found));
    EXPECT_EQ(found, (Point{4, 2}));
}

TEST_F(TemplateSearch, LargerTemplateOrMissingBitmapIsNotFound) {
    const Bitmap small = Filled(5, 5, 0);
    const Bitmap wide = Filled(6, 1, 0);
    // Every failure here must leave found as it was.
    Point found{1, 2};
    EXPECT_FALSE(FindTemplate(&small, &wide, found));
    EXPECT_FALSE(FindTemplate(nullptr, &small, found));
    EXPECT_FALSE(FindTemplate(&small, nullptr, found));
    EXPECT_EQ(found, (Point{1, 2}));
}

TEST_F(TemplateSearch, InRectReportsWindowCoordinates) {
    const Bitmap templ = Pattern(3, 3);
    WindowSnapshot = std::make_unique<Bitmap>(WithStamps(100, 80, templ, {{60, 40}}));
    Point found;
    // The stamp at (60, 40) lies inside the rectangle, and the point is reported in snapshot
    // coordinates: (60 + 1, 40 + 1).
    ASSERT_TRUE(FindTemplateInRect(0x4242, &templ, 50, 30, 90, 70, found));
    EXPECT_EQ(found, (Point{61, 41}));
    // The stamp's corner is at (60, 40), past this rectangle, so nothing is found.
    EXPECT_FALSE(FindTemplateInRect(0x4242, &templ, 0, 0, 40, 40, found));
}

TEST_F(TemplateSearch, UnknownResourceIsNotFound) {
    WindowSnapshot = std::make_unique<Bitmap>(Filled(10, 10, 0));
    Point found{3, 3};
    // When the resource does not resolve, the search fails and found keeps its value.
    EXPECT_FALSE(FindResourceTemplate(0x4242, 999999, 0, 0, 9, 9, found));
    EXPECT_EQ(found, (Point{3, 3}));
}

// The differential tests run a modest number of trials; WENZO_DIFFERENTIAL_SCALE=N runs N times as
// many, on other pictures, for a long run by hand.
int TrialScale() {
    // A missing, zero, negative or non-numeric value gives a scale of 1.
    const char* scale = std::getenv("WENZO_DIFFERENTIAL_SCALE");
    return scale ? std::max(1, std::atoi(scale)) : 1;
}

// Pictures built to sit on the tolerance's edges: few colours, each channel nudged by 0, the
// tolerance or one more, in either direction, and sometimes a stray top byte that must be ignored.
class EdgePictures {
public:
    // A fixed seed makes every trial repeat exactly on the next run.
    explicit EdgePictures(unsigned seed) : m_random(seed) {}

    // Both ends inclusive.
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    uint32_t Nudge(uint32_t rgb, int tolerance) {
        // The two zeros make an unchanged channel as likely as both tolerance edges together. A
        // step of ±tolerance must still match and ±(tolerance + 1) must not.
        const int steps[] = {0, 0, tolerance, -tolerance, tolerance + 1, -tolerance - 1};
        uint32_t out = 0;
        // Shifts 0, 8 and 16 take blue, green and red; the input's top byte is dropped.
        for (int shift = 0; shift < 24; shift += 8) {
            const int channel = static_cast<int>((rgb >> shift) & 0xFF) + steps[Between(0, 5)];
            // Clamping keeps the channel in its byte, but it shortens steps at the ends: 254 + 3
            // gives 255, only 1 away.
            out |= static_cast<uint32_t>(std::clamp(channel, 0, 255)) << shift;
        }
        return out;
    }

    Bitmap Picture(int width, int height, int tolerance) {
        // Only three base colours, so nudged copies of one colour meet often and many comparisons
        // land on the tolerance's edge.
        uint32_t colours[3];
        for (uint32_t& c : colours) {
            c = static_cast<uint32_t>(Between(0, 0xFFFFFF));
        }
        Bitmap picture(width, height, 32);
        // One picture in four carries a random top byte on every pixel, which the search must
        // ignore.
        const bool strayTopByte = Between(0, 3) == 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint32_t top = strayTopByte ? static_cast<uint32_t>(Between(0, 255)) << 24 : 0;
                picture.SetPixel(x, y, top | Nudge(colours[Between(0, 2)], tolerance));
            }
        }
        return picture;
    }

    // A piece of the picture with a few pixels nudged, so that it matches there or only nearly.
    Bitmap TemplateFrom(const Bitmap& picture, int width, int height, int tolerance) {
        Bitmap templ(width, height, 24);
        // Any corner from which the piece fits; std::max keeps the upper bound at least 0.
        const int left = Between(0, std::max(0, picture.Width() - width));
        const int top = Between(0, std::max(0, picture.Height() - height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The top byte is masked off so the template holds colour only.
                templ.SetPixel(x, y, picture.Pixel(left + x, top + y) & 0xFFFFFF);
            }
        }
        // Up to three pixels are nudged again, so the piece may still match at its source or now
        // fail there.
        for (int n = Between(0, 3); n > 0; --n) {
            const int x = Between(0, width - 1);
            const int y = Between(0, height - 1);
            templ.SetPixel(x, y, Nudge(templ.Pixel(x, y), tolerance));
        }
        return templ;
    }

private:
    std::mt19937 m_random;
};

TEST_F(TemplateSearch, AgreesWithThePlainScanOnEdgePictures) {
    const int tolerances[] = {0, 1, 2, 7, 25, 35, 255};
    // The seed changes with the scale, so a long run also sees other pictures.
    EdgePictures make(20261213 + TrialScale());
    int found = 0;
    const int trials = 400 * TrialScale();
    for (int trial = 0; trial < trials; ++trial) {
        const int tolerance = tolerances[make.Between(0, 6)];
        // Template sides go up to one more than the picture's, so the too-large case is drawn as
        // well.
        const Bitmap picture = make.Picture(make.Between(1, 37), make.Between(1, 21), tolerance);
        const Bitmap templ = make.TemplateFrom(picture, make.Between(1, std::min(9, picture.Width() + 1)),
                                               make.Between(1, std::min(7, picture.Height() + 1)), tolerance);
        ColourTolerance = tolerance;
        Point expected{-1, -1};
        Point actual{-1, -1};
        // The plain scan takes the tolerance as an argument, while FindTemplate reads
        // ColourTolerance, which is set just above.
        const bool expectedFound = reference::FindTemplate(&picture, &templ, tolerance, expected);
        found += expectedFound;
        ASSERT_EQ(FindTemplate(&picture, &templ, actual), expectedFound) << "trial " << trial;
        ASSERT_EQ(actual, expected) << "trial " << trial;
    }
    // These bounds guard the generator: more than a quarter of trials must find and more than one
    // in twenty must miss, or the edges are not being exercised.
    EXPECT_GT(found, trials / 4) << "the trials should find as well as miss";
    EXPECT_LT(found, trials - trials / 20) << "the trials should find as well as miss";
}

TEST_F(TemplateSearch, InRectAgreesWithThePlainScanOfTheCrop) {
    EdgePictures make(7 + TrialScale());
    for (int trial = 0; trial < 200 * TrialScale(); ++trial) {
        // Even tolerances from 0 to 6.
        const int tolerance = make.Between(0, 3) * 2;
        WindowSnapshot = std::make_unique<Bitmap>(make.Picture(make.Between(8, 40), make.Between(8, 30), tolerance));
        const Bitmap templ = make.TemplateFrom(*WindowSnapshot, make.Between(1, 8), make.Between(1, 8), tolerance);
        // Rectangles inside the snapshot are searched in place, others in a crop padded with black.
        const int x1 = make.Between(-4, WindowSnapshot->Width() - 2);
        const int y1 = make.Between(-4, WindowSnapshot->Height() - 2);
        // Corners may start up to 4 pixels before the snapshot. x2 and y2 may fall one short of x1
        // and y1, giving reversed rectangles, or may pass the far edge.
        const int x2 = x1 + make.Between(-1, 30);
        const int y2 = y1 + make.Between(-1, 24);
        ColourTolerance = tolerance;
        const BitmapPtr crop = CropBitmap(WindowSnapshot.get(), x1, y1, x2, y2);
        Point expected{-1, -1};
        Point actual{-1, -1};
        // A match in the crop is moved into snapshot coordinates by adding the rectangle's
        // top-left corner.
        if (reference::FindTemplate(crop.get(), &templ, tolerance, expected)) {
            expected = {expected.x + x1, expected.y + y1};
        }
        ASSERT_EQ(FindTemplateInRect(0x4242, &templ, x1, y1, x2, y2, actual), expected.x != -1) << "trial " << trial;
        ASSERT_EQ(actual, expected) << "trial " << trial;
    }
}

TEST_F(TemplateSearch, CandidatesRuledOutAboveDoNotHideAMatchBelow) {
    // Every candidate over the white band fails; the first one below it matches.
    struct Case {
        const char* name;
        int templateHeight;
        int bandRow;
    };
    const Case cases[] = {{"one row high", 1, 0}, {"three rows high", 3, 2}, {"five rows high", 5, 6}};
    for (const Case& c : cases) {
        // Band rows alternate white with the template colour, so every candidate touching the band
        // fails somewhere while rows below it are plain. Five rows high with band rows 0 to 6, the
        // first match is at top 7, centre (1, 7 + 2) = (1, 9).
        const Bitmap templ = Filled(3, c.templateHeight, 0x203040);
        Bitmap picture = Filled(40, 20, 0x203040);
        for (int y = 0; y <= c.bandRow; ++y) {
            for (int x = 0; x < picture.Width(); ++x) {
                picture.SetPixel(x, y, (x + y) % 2 ? 0xFFFFFF : 0x203040);
            }
        }
        Point expected{-1, -1};
        Point actual{-1, -1};
        // 2 matches the ColourTolerance the fixture restores after each test, which FindTemplate
        // reads.
        ASSERT_TRUE(reference::FindTemplate(&picture, &templ, 2, expected)) << c.name;
        EXPECT_TRUE(FindTemplate(&picture, &templ, actual)) << c.name;
        EXPECT_EQ(actual, expected) << c.name;
    }
}

TEST_F(TemplateSearch, SpecksOnAFlatBackgroundAgreeWithThePlainScan) {
    // Specks that match none of a few-coloured template's colours rule out every candidate around
    // them; specks near its colours must not.
    EdgePictures make(99 + TrialScale());
    for (int trial = 0; trial < 150 * TrialScale(); ++trial) {
        // Tolerance 0, 2 or 4.
        const int tolerance = make.Between(0, 2) * 2;
        const uint32_t background = static_cast<uint32_t>(make.Between(0, 0xFFFFFF));
        const uint32_t other = static_cast<uint32_t>(make.Between(0, 0xFFFFFF));
        const int width = make.Between(1, 8);
        const int height = make.Between(1, 8);
        Bitmap templ = Filled(width, height, background);
        // Up to two template pixels take the other colour, so the template has one or two colours.
        for (int n = make.Between(0, 2); n > 0; --n) {
            templ.SetPixel(make.Between(0, width - 1), make.Between(0, height - 1), other);
        }
        Bitmap picture = Filled(make.Between(width, 60), make.Between(height, 30), background);
        for (int n = make.Between(1, 40); n > 0; --n) {
            // A third of the specks are any colour; of the rest, half are near the other colour
            // and half near the background.
            const uint32_t speck = make.Between(0, 2) == 0   ? static_cast<uint32_t>(make.Between(0, 0xFFFFFF))
                                   : make.Between(0, 1) == 0 ? make.Nudge(other, tolerance)
                                                             : make.Nudge(background, tolerance);
            picture.SetPixel(make.Between(0, picture.Width() - 1), make.Between(0, picture.Height() - 1), speck);
        }
        // Half the trials draw the template over the specks, so found and missed cases both occur.
        if (make.Between(0, 1) == 0) {
            DrawPicture(picture, templ, make.Between(0, picture.Width() - width),
                        make.Between(0, picture.Height() - height));
        }
        ColourTolerance = tolerance;
        Point expected{-1, -1};
        Point actual{-1, -1};
        const bool expectedFound = reference::FindTemplate(&picture, &templ, tolerance, expected);
        ASSERT_EQ(FindTemplate(&picture, &templ, actual), expectedFound) << "trial " << trial;
        ASSERT_EQ(actual, expected) << "trial " << trial;
    }
}

TEST_F(TemplateSearch, AdversarialPicturesAgreeWithThePlainScan) {
    struct Case {
        const char* name;
        int width;
        int height;
        Point oddPixel;      // in the template
        uint32_t oddColour;  // of that template pixel
        Point pictureOdd;    // where the picture holds the odd colour as well (-1: nowhere)
    };
    const uint32_t flat = 0x203040;
    // Each template is flat except one pixel. 0x203043 is 3 off in blue, past tolerance 2, so
    // every candidate fails only at its last pixel. 0x223242 is 2 off in each channel, so the
    // first candidate matches with centre (13, 13). In the third case the odd pixel at (62, 39)
    // lines up only with the last corner, (36, 13).
    const Case cases[] = {
        {"fails at the last pixel everywhere", 27, 27, {26, 26}, 0x203043, {-1, -1}},
        {"last pixel within tolerance", 27, 27, {26, 26}, 0x223242, {-1, -1}},
        {"only the last candidate matches", 27, 27, {26, 26}, 0xFFFFFF, {62, 39}},
        {"narrow template, match in the tail of a row", 3, 5, {0, 0}, 0x102030, {61, 20}},
        {"four wide, match near the right edge", 4, 2, {3, 1}, 0x000000, {60, 35}},
        {"five wide, match in the first row", 5, 1, {4, 0}, 0xFFFF00, {12, 0}},
    };
    for (const Case& c : cases) {
        Bitmap picture = Filled(63, 40, flat);
        if (c.pictureOdd.x >= 0) {
            picture.SetPixel(c.pictureOdd.x, c.pictureOdd.y, c.oddColour);
        }
        Bitmap templ = Filled(c.width, c.height, flat);
        templ.SetPixel(c.oddPixel.x, c.oddPixel.y, c.oddColour);
        Point expected{-1, -1};
        Point actual{-1, -1};
        const bool expectedFound = reference::FindTemplate(&picture, &templ, 2, expected);
        // EXPECT rather than ASSERT, so that each case reports.
        EXPECT_EQ(FindTemplate(&picture, &templ, actual), expectedFound) << c.name;
        EXPECT_EQ(actual, expected) << c.name;
    }
}

}  // namespace
