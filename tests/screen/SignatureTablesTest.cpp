/*
 * Checks the two piece signature tables against ClassifySignature: every nonzero slot in row r
 * must classify as kind r + 1 and occur only once across both tables, while zero, the
 * failed-capture value and an unlisted value classify as kind 0.
 */
#include <gtest/gtest.h>

#include <set>

#include "signatures/SignatureTables.h"

namespace {

TEST(SignatureTables, EverySlotClassifiesAsItsRowsKind) {
    std::set<uint32_t> seen;
    for (const PieceSignatureTable* table : {&kFirstSignatureTable, &kSecondSignatureTable}) {
        for (int row = 0; row < 9; ++row) {
            for (const uint32_t slot : (*table)[row]) {
                if (slot == 0) {
                    continue;
                }
                EXPECT_TRUE(seen.insert(slot).second) << std::hex << slot << " twice";
                EXPECT_EQ(ClassifySignature(slot), row + 1) << std::hex << slot;
            }
        }
    }
    // 178 is the count of distinct nonzero slots over both tables, so an added, dropped or
    // repeated entry fails here.
    EXPECT_EQ(seen.size(), 178u);
}

TEST(SignatureTables, UnknownAndEmptySignaturesAreNoKind) {
    EXPECT_EQ(ClassifySignature(0), 0);
    // What a failed capture signs as.
    EXPECT_EQ(ClassifySignature(0xFFFFFFFF), 0);
    EXPECT_EQ(ClassifySignature(0x12345678), 0);
}

}  // namespace
