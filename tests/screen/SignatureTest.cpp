/*
 * Pins down RegionSignature: known values for raw bytes and single pixels, the byte order a 32-bit
 * picture is signed in, the start value returned for a paletted picture, failure on an empty or
 * null bitmap, and RegionSignatureInRect signing the same pixels as a crop of the window snapshot.
 */
#include "PixelFixtures.h"
#include "screen/Signature.h"

namespace {

TEST(RegionSignature, KnownValues) {
    const uint8_t abc[] = {0x61, 0x62, 0x63};
    EXPECT_EQ(SignBytes(abc), 0xA6FFBCB0u);

    struct Case {
        const char* name;
        uint32_t rgb;
        uint32_t expected;
    };
    const Case cases[] = {
        {"black pixel", 0x000000, 0x6C9A2460},
        {"white pixel", 0xFFFFFF, 0x6C240272},
    };
    for (const Case& c : cases) {
        // A 1 x 1 DIB row is padded to 4 bytes; only the 3 pixel bytes are signed.
        const Bitmap pixel = Filled(1, 1, c.rgb);
        uint32_t value = 0;
        ASSERT_TRUE(RegionSignature(&pixel, value)) << c.name;
        EXPECT_EQ(value, c.expected) << c.name;
    }
}

TEST(RegionSignature, SignsBlueGreenRedFromTheTopRowDown) {
    Bitmap picture(2, 2, 32);
    picture.SetPixel(0, 0, 0x010203);
    picture.SetPixel(1, 0, 0x040506);
    picture.SetPixel(0, 1, 0x070809);
    picture.SetPixel(1, 1, 0x0A0B0C);
    // Each pixel 0xRRGGBB is signed as its blue, green and red bytes, rows from the top down, with
    // the fourth byte of each 32-bit pixel left out: 0x010203 gives 3, 2, 1.
    const uint8_t bytes[] = {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10};
    uint32_t value = 0;
    ASSERT_TRUE(RegionSignature(&picture, value));
    EXPECT_EQ(value, SignBytes(bytes));
}

TEST(RegionSignature, PalettedPictureSignsAsTheStartValue) {
    Bitmap picture(7, 7, 8);
    picture.Palette()[1] = 0x123456;
    picture.Fill(1);
    uint32_t value = 0;
    // A paletted picture still succeeds, but no pixel is signed, so the value is the start value.
    ASSERT_TRUE(RegionSignature(&picture, value));
    EXPECT_EQ(value, 0xFFFFFFFFu);
}

TEST(RegionSignature, NoPixelsFailsAndLeavesTheValue) {
    const Bitmap empty;
    uint32_t value = 42;
    EXPECT_FALSE(RegionSignature(&empty, value));
    EXPECT_FALSE(RegionSignature(nullptr, value));
    // On failure the output is not written, so the caller's 42 survives both calls.
    EXPECT_EQ(value, 42u);
}

using SignatureInRect = PixelTest;

TEST_F(SignatureInRect, SignsTheSnapshotRectangle) {
    WindowSnapshot = std::make_unique<Bitmap>(GradientBitmap(30, 30));
    const BitmapPtr patch = CropBitmap(WindowSnapshot.get(), 10, 10, 16, 16);
    uint32_t expected = 0;
    ASSERT_TRUE(RegionSignature(patch.get(), expected));
    EXPECT_EQ(RegionSignatureInRect(0x55, 10, 10, 16, 16), expected);
    WindowSnapshot.reset();
    // Without a snapshot the rect version does not fail; it returns 0xFFFFFFFF, the same value the
    // unsigned paletted picture gives.
    EXPECT_EQ(RegionSignatureInRect(0x55, 10, 10, 16, 16), 0xFFFFFFFFu);
}

}  // namespace
