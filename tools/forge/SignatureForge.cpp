#include "SignatureForge.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Checksum.h"

namespace {

struct Column {
    int byteIndex;    // pixel * 3 + channel (0 blue, 1 green, 2 red)
    uint32_t effect;  // checksum difference of flipping that bit
    uint64_t combo;   // which chosen columns make up this reduced vector (bit per basis slot)
};

uint32_t& PixelOf(uint32_t* patch, int byteIndex) {
    return patch[byteIndex / 3];
}

void FlipBit(uint32_t* patch, int byteIndex) {
    PixelOf(patch, byteIndex) ^= 1u << (8 * (byteIndex % 3));
}

}  // namespace

bool ForgePatchSignature(uint32_t* patch, int width, int height, uint32_t target) {
    if (width <= 0 || height <= 0) return false;
    const int pixels = width * height;
    const uint32_t base = ChecksumPixels(patch, width, height, width);

    // Order the candidate bytes centre-first, green before red before blue (the least visible).
    std::vector<int> order;
    for (int i = 0; i < pixels * 3; ++i) order.push_back(i);
    const int cx = width / 2, cy = height / 2;
    auto rank = [&](int byteIndex) {
        const int p = byteIndex / 3, x = p % width, y = p / width;
        return (std::abs(x - cx) + std::abs(y - cy)) * 3 + (byteIndex % 3 == 1 ? 0 : byteIndex % 3 == 2 ? 1 : 2);
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return rank(a) < rank(b); });

    // Gaussian elimination: keep a basis of effects with distinct leading bits.
    std::vector<int> chosen;
    std::vector<uint32_t> basis(32, 0);
    std::vector<uint64_t> basisCombo(32, 0);
    for (int byteIndex : order) {
        if (chosen.size() == 32) break;
        FlipBit(patch, byteIndex);
        uint32_t effect = ChecksumPixels(patch, width, height, width) ^ base;
        FlipBit(patch, byteIndex);
        uint64_t combo = uint64_t{1} << chosen.size();
        for (int bit = 31; bit >= 0 && effect != 0; --bit) {
            if (!(effect >> bit & 1u)) continue;
            if (basis[bit] == 0) {
                basis[bit] = effect;
                basisCombo[bit] = combo;
                chosen.push_back(byteIndex);
                break;
            }
            effect ^= basis[bit];
            combo ^= basisCombo[bit];
        }
    }
    if (chosen.size() < 32) return false;

    uint32_t want = base ^ target;
    uint64_t flips = 0;
    for (int bit = 31; bit >= 0; --bit) {
        if (want >> bit & 1u) {
            want ^= basis[bit];
            flips ^= basisCombo[bit];
        }
    }
    for (std::size_t k = 0; k < chosen.size(); ++k)
        if (flips >> k & 1u) FlipBit(patch, chosen[k]);
    return true;
}
