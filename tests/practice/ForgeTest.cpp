/*
 * These tests check three pieces. ChecksumBytes and ChecksumPixels must give known values.
 * ForgePatchSignature must steer a 7×7 pixel patch to any 32-bit checksum by changing only the
 * lowest bit of each colour byte, and must refuse patches too small to do so. ClassifySignature
 * maps signatures to piece kinds, with 0 meaning no match.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Checksum.h"
#include "PieceSignatures.h"
#include "SignatureForge.h"

TEST(Checksum, MatchesTheKnownValues) {
    const uint8_t abc[] = {0x61, 0x62, 0x63};
    EXPECT_EQ(ChecksumBytes(abc, 3), 0xA6FFBCB0u);
    const uint32_t black = 0x000000, white = 0xFFFFFF;
    EXPECT_EQ(ChecksumPixels(&black, 1, 1, 1), 0x6C9A2460u);
    EXPECT_EQ(ChecksumPixels(&white, 1, 1, 1), 0x6C240272u);
}

// One pixel read with stride 2 gives the bytes 0x61, 0x62, 0x63 in blue, green, red order, the
// same bytes as abc above, so the checksum must match; the second array entry is skipped by the
// stride.
TEST(Checksum, ReadsPixelsAsBlueGreenRedRowsTopDown) {
    const uint32_t pixels[2] = {0x636261, 0x000000};  // red 0x63, green 0x62, blue 0x61
    EXPECT_EQ(ChecksumPixels(pixels, 1, 1, 2), 0xA6FFBCB0u);
}

TEST(SignatureForge, ReachesEveryTargetTouchingOnlyLowBits) {
    std::vector<uint32_t> original(49);
    // 49 distinct pixels give the forge a 7×7 patch with 147 spare low bits to work with.
    for (int k = 0; k < 49; ++k) original[k] = static_cast<uint32_t>(0x204060 + k * 0x030507);
    // The targets include all-zero, all-ones and two signatures that ClassifySignature maps to
    // kinds 1 and 9.
    for (uint32_t target : {0u, 0xFFFFFFFFu, 0xA6ACAC3Du, 0x289AB4CBu, 0x12345678u}) {
        std::vector<uint32_t> patch = original;
        ASSERT_TRUE(ForgePatchSignature(patch.data(), 7, 7, target));
        EXPECT_EQ(ChecksumPixels(patch.data(), 7, 7, 7), target);
        // Masking out the lowest bit of each of the three colour bytes proves that only those bits
        // were changed.
        for (int k = 0; k < 49; ++k) EXPECT_EQ(patch[k] & 0xFEFEFEu, original[k] & 0xFEFEFEu) << "pixel " << k;
    }
}

TEST(SignatureForge, RefusesAPatchTooSmallToCarry32Bits) {
    uint32_t patch[3] = {1, 2, 3};  // 9 bytes: 9 free bits only
    // On refusal the patch must stay as it was; only the first pixel is checked.
    EXPECT_FALSE(ForgePatchSignature(patch, 3, 1, 0x12345678u));
    EXPECT_EQ(patch[0], 1u);
}

TEST(ClassifySignature, FirstTableThenSecondAndEmptySlotsNeverMatch) {
    EXPECT_EQ(ClassifySignature(0xA6ACAC3Du), 1);
    EXPECT_EQ(ClassifySignature(0x9E3D82DEu), 9);
    EXPECT_EQ(ClassifySignature(0xDAECDD6Du), 8);
    EXPECT_EQ(ClassifySignature(0x289AB4CBu), 9);
    // Both 0 and 0xFFFFFFFF give the no-match result 0, so a patch hashing to either reads as no
    // piece.
    EXPECT_EQ(ClassifySignature(0u), 0);
    EXPECT_EQ(ClassifySignature(0xFFFFFFFFu), 0);
}
