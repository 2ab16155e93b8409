/*
 * Checks the signature functions. SignBytes is checked against fixed values and against the
 * byte-at-a-time reference at every length and start. RegionSignature is checked on byte order,
 * row order, paletted pictures and pictures with no pixels. RegionSignatureInRect is checked
 * against signing a crop of the shared WindowSnapshot. The PixelTest fixture resets the snapshot
 * after each test, so tests that set it leave nothing behind.
 */
#include <random>
#include <vector>

#include "PixelFixtures.h"
#include "ReferencePixels.h"
#include "pixels/Signature.h"

namespace {

TEST(RegionSignature, KnownValues) {
    const uint8_t abc[] = {0x61, 0x62, 0x63};
    // Uses the default start value; the expected value is fixed, so any change in how bytes are
    // folded in shows here first.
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
    // These are the bytes in the order they are signed: blue, green and red of each pixel, the top
    // row left to right first, with no fourth byte from the 32-bit pixels.
    const uint8_t bytes[] = {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10};
    uint32_t value = 0;
    ASSERT_TRUE(RegionSignature(&picture, value));
    EXPECT_EQ(value, SignBytes(bytes));
}

TEST(RegionSignature, PalettedPictureSignsAsTheStartValue) {
    Bitmap picture(7, 7, 8);
    // In an 8-bit bitmap Fill takes a palette index, so every pixel shows entry 1. The colour
    // itself never reaches the signature.
    picture.Palette()[1] = 0x123456;
    picture.Fill(1);
    uint32_t value = 0;
    ASSERT_TRUE(RegionSignature(&picture, value));
    EXPECT_EQ(value, 0xFFFFFFFFu);
}

TEST(RegionSignature, NoPixelsFailsAndLeavesTheValue) {
    const Bitmap empty;
    uint32_t value = 42;
    // Both failures must leave value as it was, which the 42 checks.
    EXPECT_FALSE(RegionSignature(&empty, value));
    EXPECT_FALSE(RegionSignature(nullptr, value));
    EXPECT_EQ(value, 42u);
}

using SignatureInRect = PixelTest;

TEST_F(SignatureInRect, SignsTheSnapshotRectangle) {
    // The gradient gives each of these pixels its own colour, so signing a shifted rectangle gives
    // another value.
    WindowSnapshot = std::make_unique<Bitmap>(GradientBitmap(30, 30));
    // Corners are inclusive, so this is the 7 x 7 patch from (10, 10) to (16, 16).
    const BitmapPtr patch = CropBitmap(WindowSnapshot.get(), 10, 10, 16, 16);
    uint32_t expected = 0;
    ASSERT_TRUE(RegionSignature(patch.get(), expected));
    // 0x55 stands as the window handle; the result comes from WindowSnapshot, as the reset below
    // shows.
    EXPECT_EQ(RegionSignatureInRect(0x55, 10, 10, 16, 16), expected);
    WindowSnapshot.reset();
    // With no snapshot the call returns the all-ones start value rather than a signature.
    EXPECT_EQ(RegionSignatureInRect(0x55, 10, 10, 16, 16), 0xFFFFFFFFu);
}

TEST(RegionSignature, AgreesWithTheByteAtATimeSignature) {
    std::mt19937 random(42);
    // Widths 1 to 13 cover rows of whole groups of four pixels and every remainder.
    for (int width = 1; width <= 13; ++width) {
        for (int height = 1; height <= 8; ++height) {
            Bitmap picture(width, height, 32);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    // The top byte is not part of the colour and must not change the signature.
                    picture.SetPixel(x, y, static_cast<uint32_t>(random()));
                }
            }
            uint32_t expected = 0;
            uint32_t actual = 0;
            ASSERT_TRUE(reference::RegionSignature(&picture, expected));
            ASSERT_TRUE(RegionSignature(&picture, actual));
            ASSERT_EQ(actual, expected) << width << " x " << height;
        }
    }
}

TEST(SignBytes, AgreesWithTheByteAtATimeSignatureAtAnyLengthAndStart) {
    std::mt19937 random(7);
    std::vector<uint8_t> bytes(64);
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(random());
    }
    for (size_t length = 0; length <= bytes.size(); ++length) {
        // Odd lengths start from all ones and even lengths from a random value, so both the
        // default start and chaining onto an earlier result are covered.
        const uint32_t start = length % 2 ? 0xFFFFFFFFu : static_cast<uint32_t>(random());
        // Length 0 also checks that the start value comes back untouched.
        EXPECT_EQ(SignBytes({bytes.data(), length}, start), reference::SignBytes(bytes.data(), length, start))
            << length << " bytes";
    }
}

TEST_F(SignatureInRect, AgreesWithSigningTheCrop) {
    WindowSnapshot = std::make_unique<Bitmap>(GradientBitmap(30, 20, 32));
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
    };
    // Rectangles past the edges, wholly outside or reversed are compared with whatever CropBitmap
    // produces for them, so both paths must treat those cases alike.
    const Case cases[] = {
        {"a 7 x 7 patch inside", 3, 4, 9, 10},
        {"the whole snapshot", 0, 0, 29, 19},
        {"one pixel in the last corner", 29, 19, 29, 19},
        {"over the right edge", 25, 5, 31, 11},
        {"over the top-left corner", -2, -3, 4, 3},
        {"wholly outside", 40, 40, 46, 46},
        {"reversed", 9, 10, 3, 4},
    };
    for (const Case& c : cases) {
        const BitmapPtr crop = CropBitmap(WindowSnapshot.get(), c.x1, c.y1, c.x2, c.y2);
        // If the crop has no pixels the reference fails and expected keeps the all-ones start,
        // which the rectangle signature must then return as well.
        uint32_t expected = 0xFFFFFFFF;
        reference::RegionSignature(crop.get(), expected);
        EXPECT_EQ(RegionSignatureInRect(0x55, c.x1, c.y1, c.x2, c.y2), expected) << c.name;
    }
}

}  // namespace
