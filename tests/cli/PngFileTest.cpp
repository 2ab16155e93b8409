/*
 * Checks the PNG reader and the screenshot loader against files built by pngfixture. Variants
 * lists every colour type and allowed depth, plain and interlaced, each with the samples it writes
 * and the 0xRRGGBB colour the reader must return, which Level and Eight compute so that expected
 * values are exact. Further tests show that colour notes and transparency leave stored colours as
 * they are, that a table of damaged files is refused or read as declared with a one-line reason,
 * and that thousands of randomly damaged files never produce a picture of the wrong size or a
 * refusal without a reason. The last test shows ReadScreenshotFile telling BMP from PNG by the
 * bytes, not the file name.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>

#include "PngFixture.h"
#include "cli/PngFile.h"
#include "cli/ScreenshotFile.h"
#include "pixels/BmpFile.h"

namespace {

using pngfixture::Chunk;
using pngfixture::Format;
using pngfixture::Samples;

// At 1, 2 or 4 bits, 13 pixels are 13, 26 or 52 bits, none a whole number of bytes, so every
// sub-byte row ends partway through a byte.
constexpr int kWidth = 13;
constexpr int kHeight = 7;

// Repeats one 8-bit level in all three channels: 0x80 becomes 0x808080.
uint32_t Grey(uint32_t g) {
    return g << 16 | g << 8 | g;
}

// A sample value of the given depth that varies over the picture.
uint32_t Level(int x, int y, int c, int depth) {
    // Sixteen-bit samples are drawn from 0 to 255 and multiplied by 257, so each divides back to 8
    // bits exactly: 200 becomes 51400.
    const uint32_t top = depth == 16 ? 255 : (1u << depth) - 1;
    // At depth 2 the range is 0 to 3, and pixel (1, 0), channel 0, gives 37 % 4 = 1.
    const uint32_t v = static_cast<uint32_t>(x * 37 + y * 11 + c * 101) % (top + 1);
    return depth == 16 ? v * 257 : v;
}

// The 8-bit value a sample of the given depth stands for.
uint32_t Eight(uint32_t v, int depth) {
    // Scales a sample to 0..255: at depth 2, 1 becomes 85; at depth 4, 5 also becomes 85; at depth
    // 8 the value is unchanged.
    return depth == 16 ? v / 257 : v * 255 / ((1u << depth) - 1);
}

std::vector<uint32_t> Palette(int entries) {
    std::vector<uint32_t> palette;
    for (int i = 0; i < entries; ++i) {
        // Entry 1 is 0x102030 + 0x0A0B0C = 0x1A2B3C; the mask keeps each entry within 24 bits.
        palette.push_back(static_cast<uint32_t>(i * 0x0A0B0C + 0x102030) & 0xFFFFFF);
    }
    return palette;
}

// One PNG kind: the name used in failure messages, the header format as colour type, depth and
// interlacing, the samples written, the colour expected at each pixel, and the palette for type 3
// only.
struct Variant {
    std::string name;
    Format format;
    Samples samples;
    std::function<uint32_t(int, int)> expected;
    std::vector<uint32_t> palette;
};

std::vector<Variant> Variants() {
    std::vector<Variant> variants;
    // The whole set is built twice, once plain and once interlaced: 15 variants each, 30 in all.
    for (bool interlaced : {false, true}) {
        const std::string suffix = interlaced ? ", interlaced" : "";
        for (int depth : {1, 2, 4, 8, 16}) {
            // Colour type 0 at every depth PNG allows; the sample ignores the channel index.
            variants.push_back({"grey " + std::to_string(depth) + suffix,
                                {0, depth, interlaced},
                                [depth](int x, int y, int) { return Level(x, y, 0, depth); },
                                [depth](int x, int y) { return Grey(Eight(Level(x, y, 0, depth), depth)); },
                                {}});
        }
        // Types 2, 4 and 6 are only defined at 8 and 16 bits per sample.
        for (int depth : {8, 16}) {
            const auto rgb = [depth](int x, int y) {
                return Eight(Level(x, y, 0, depth), depth) << 16 | Eight(Level(x, y, 1, depth), depth) << 8 |
                       Eight(Level(x, y, 2, depth), depth);
            };
            variants.push_back({"RGB " + std::to_string(depth) + suffix,
                                {2, depth, interlaced},
                                [depth](int x, int y, int c) { return Level(x, y, c, depth); },
                                rgb,
                                {}});
            // Opaque alpha, as screenshots carry it.
            const uint32_t opaque = depth == 16 ? 0xFFFF : 0xFF;
            variants.push_back(
                {"RGBA " + std::to_string(depth) + suffix,
                 {6, depth, interlaced},
                 [depth, opaque](int x, int y, int c) { return c == 3 ? opaque : Level(x, y, c, depth); },
                 rgb,
                 {}});
            variants.push_back(
                {"grey + alpha " + std::to_string(depth) + suffix,
                 {4, depth, interlaced},
                 [depth, opaque](int x, int y, int c) { return c == 1 ? opaque : Level(x, y, 0, depth); },
                 [depth](int x, int y) { return Grey(Eight(Level(x, y, 0, depth), depth)); },
                 {}});
        }
        for (int depth : {1, 2, 4, 8}) {
            // Depths 1, 2 and 4 use every index they can hold (2, 4 or 16 entries); depth 8 uses
            // 200 entries, fewer than 256.
            const int entries = depth == 8 ? 200 : 1 << depth;
            const std::vector<uint32_t> palette = Palette(entries);
            // Index (x + 2y) modulo the entry count keeps every index inside the palette.
            const auto index = [entries](int x, int y) { return static_cast<uint32_t>(x + 2 * y) % entries; };
            variants.push_back({"palette " + std::to_string(depth) + suffix,
                                {3, depth, interlaced},
                                [index](int x, int y, int) { return index(x, y); },
                                [index, palette](int x, int y) { return palette[index(x, y)]; },
                                palette});
        }
    }
    return variants;
}

std::vector<uint8_t> Encode(const Variant& v) {
    return pngfixture::Serialize(pngfixture::Chunks(kWidth, kHeight, v.format, v.samples, v.palette));
}

TEST(PngFile, EveryColourTypeDepthAndInterlaceReadsAsItsColours) {
    for (const Variant& v : Variants()) {
        std::string error;
        // Each variant is decoded from its own encoding; the error text is shown when it fails.
        const BitmapPtr picture = DecodePng(Encode(v), &error);
        ASSERT_NE(picture, nullptr) << v.name << ": " << error;
        ASSERT_EQ(picture->Width(), kWidth) << v.name;
        ASSERT_EQ(picture->Height(), kHeight) << v.name;
        // Palette input is also expected back as true colour.
        EXPECT_FALSE(picture->IsPaletted()) << v.name;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                ASSERT_EQ(picture->Pixel(x, y), v.expected(x, y)) << v.name << " at " << x << "," << y;
            }
        }
    }
}

TEST(PngFile, ColourNotesDoNotChangeTheStoredValues) {
    const Samples rgb = [](int x, int y, int c) { return Level(x, y, c, 8); };
    std::vector<Chunk> chunks = pngfixture::Chunks(kWidth, kHeight, {2, 8, false}, rgb);
    std::vector<uint8_t> gamma;
    pngfixture::Put32(gamma, 100000);  // linear light
    // Both notes go right after the header; the second insert lands in front of the first, so sBIT
    // precedes gAMA.
    chunks.insert(chunks.begin() + 1, Chunk{"gAMA", gamma, false});
    // sBIT declares fewer significant bits per channel, but the stored 8-bit values must come back
    // as written.
    chunks.insert(chunks.begin() + 1, Chunk{"sBIT", {5, 6, 5}, false});
    const BitmapPtr picture = DecodePng(pngfixture::Serialize(chunks));
    ASSERT_NE(picture, nullptr);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            ASSERT_EQ(picture->Pixel(x, y), Level(x, y, 0, 8) << 16 | Level(x, y, 1, 8) << 8 | Level(x, y, 2, 8));
        }
    }
}

TEST(PngFile, TransparencyIsDroppedAndTheColoursKept) {
    // Half-transparent pixels keep their colour, as a 32-bit BMP's do.
    const Variant rgba{
        "RGBA", {6, 8, false}, [](int x, int y, int c) { return c == 3 ? 128u : Level(x, y, c, 8); }, nullptr, {}};
    const BitmapPtr picture = DecodePng(Encode(rgba));
    ASSERT_NE(picture, nullptr);
    // An alpha of 128 must not darken or otherwise change the colour.
    EXPECT_EQ(picture->Pixel(3, 2), Level(3, 2, 0, 8) << 16 | Level(3, 2, 1, 8) << 8 | Level(3, 2, 2, 8));

    // A palette with transparent entries (tRNS).
    std::vector<Chunk> chunks = pngfixture::Chunks(
        kWidth, kHeight, {3, 8, false}, [](int x, int, int) { return x % 4u; }, Palette(4));
    // tRNS goes in at position 2, after the first two chunks; it gives alpha values for three of
    // the four entries only.
    chunks.insert(chunks.begin() + 2, Chunk{"tRNS", {0, 255, 64}, false});
    const BitmapPtr paletted = DecodePng(pngfixture::Serialize(chunks));
    ASSERT_NE(paletted, nullptr);
    for (int x = 0; x < 4; ++x) {
        // Every entry keeps its palette colour, whatever alpha tRNS gives it.
        EXPECT_EQ(paletted->Pixel(x, 0), Palette(4)[x]) << x;
    }
}

// Either means the reader may refuse or accept; the test still checks the size of what it accepts
// and the reason for what it refuses.
enum class Expect { Refused, Read, Either };

using Chunks = std::vector<Chunk>;
using Bytes = std::vector<uint8_t>;

// Each case damages a good 13 x 7 RGB file: its chunks, or the bytes they make.
struct Damage {
    const char* name;
    Expect expect;
    std::function<void(Chunks&)> chunks;
    // Each case sets one of the two hooks; chunk damage is applied before serialising, byte damage
    // after.
    std::function<void(Bytes&)> bytes = nullptr;
};

std::vector<uint8_t> Zeros(size_t n) {
    return std::vector<uint8_t>(n, 0);
}

// Writes v big-endian into the header chunk's data at the given offset. In the PNG header, offset
// 0 is the width, 4 the height, 8 the bit depth, 9 the colour type, 10 compression and 12
// interlacing; SetHeader(c, 9, 3, 1) makes the file paletted.
void SetHeader(std::vector<Chunk>& c, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        c[0].data[at + i] = static_cast<uint8_t>(v >> (8 * (bytes - 1 - i)));
    }
}

const Damage kDamage[] = {
    {"signature only", Expect::Refused, nullptr, [](Bytes& b) { b.resize(8); }},
    {"cut inside the header", Expect::Refused, nullptr, [](Bytes& b) { b.resize(20); }},
    {"cut inside the pixel data", Expect::Refused, nullptr, [](Bytes& b) { b.resize(b.size() - 30); }},
    {"cut before the end chunk", Expect::Either, nullptr, [](Bytes& b) { b.resize(b.size() - 12); }},
    {"bad CRC on the header", Expect::Refused, [](Chunks& c) { c[0].badCrc = true; }, nullptr},
    {"bad CRC on the pixel data", Expect::Refused, [](Chunks& c) { c[1].badCrc = true; }, nullptr},
    {"bad CRC on a text note", Expect::Read,
     [](Chunks& c) {
         // The last field marks the CRC as wrong; a text note is ancillary, so this file must
         // still be read.
         c.insert(c.begin() + 1, Chunk{"tEXt", {'a', 0, 'b'}, true});
     },
     nullptr},
    {"too many pixels for the reader", Expect::Refused,
     [](Chunks& c) {
         // 20000 x 20000 is 400,000,000 pixels, above the 2^28 = 268,435,456 bound the random test
         // checks.
         SetHeader(c, 0, 20000, 4);
         SetHeader(c, 4, 20000, 4);
     },
     nullptr},
    {"16000 x 16000 pixels in a few hundred bytes", Expect::Refused,
     [](Chunks& c) {
         // 16000 x 16000 is 256,000,000 pixels, under 2^28, yet this file must still be refused.
         SetHeader(c, 0, 16000, 4);
         SetHeader(c, 4, 16000, 4);
     },
     nullptr},
    {"width beyond any limit", Expect::Refused, [](Chunks& c) { SetHeader(c, 0, 0x7FFFFFFF, 4); }, nullptr},
    {"width beyond the format", Expect::Refused, [](Chunks& c) { SetHeader(c, 0, 0x80000000u, 4); }, nullptr},
    {"zero height", Expect::Refused, [](Chunks& c) { SetHeader(c, 4, 0, 4); }, nullptr},
    {"RGB at 4 bits", Expect::Refused, [](Chunks& c) { SetHeader(c, 8, 4, 1); }, nullptr},
    {"colour type 5", Expect::Refused, [](Chunks& c) { SetHeader(c, 9, 5, 1); }, nullptr},
    {"compression method 1", Expect::Refused, [](Chunks& c) { SetHeader(c, 10, 1, 1); }, nullptr},
    {"interlace method 2", Expect::Refused, [](Chunks& c) { SetHeader(c, 12, 2, 1); }, nullptr},
    {"header too short", Expect::Refused, [](Chunks& c) { c[0].data.resize(10); }, nullptr},
    {"palette type without a palette", Expect::Refused, [](Chunks& c) { SetHeader(c, 9, 3, 1); }, nullptr},
    {"palette of 300 colours", Expect::Refused,
     [](Chunks& c) {
         SetHeader(c, 9, 3, 1);
         // 900 bytes at three per entry is 300 entries, more than the 256 an 8-bit index can
         // reach.
         c.insert(c.begin() + 1, Chunk{"PLTE", Zeros(900), false});
     },
     nullptr},
    {"palette indexes beyond the palette", Expect::Either,
     [](Chunks& c) {
         SetHeader(c, 9, 3, 1);
         // Six zero bytes are two entries; after the insert the pixel data is chunk 2, and each
         // row is a filter byte of 0 followed by thirteen indexes of 0xC8, all beyond those two
         // entries.
         c.insert(c.begin() + 1, Chunk{"PLTE", Zeros(6), false});
         std::vector<uint8_t> raw;
         for (int y = 0; y < kHeight; ++y) {
             raw.push_back(0);
             raw.insert(raw.end(), kWidth, 0xC8);
         }
         c[2].data = pngfixture::Compressed(raw);
     },
     nullptr},
    {"pixel data not deflated", Expect::Refused, [](Chunks& c) { c[1].data.assign(40, 0x5A); }, nullptr},
    {"too little pixel data", Expect::Either,
     [](Chunks& c) { c[1].data = pngfixture::Compressed(Zeros(3 * (kWidth * 3 + 1))); }, nullptr},
    {"far too much pixel data", Expect::Either,
     [](Chunks& c) { c[1].data = pngfixture::Compressed(Zeros(size_t{16} << 20)); }, nullptr},
    {"unknown row filter", Expect::Refused,
     [](Chunks& c) {
         // Seven rows of 40 bytes; the first row's filter byte becomes 9, while PNG defines filter
         // types 0 to 4 only.
         std::vector<uint8_t> raw = Zeros(kHeight * (kWidth * 3 + 1));
         raw[0] = 9;
         c[1].data = pngfixture::Compressed(raw);
     },
     nullptr},
    {"no pixel data", Expect::Refused, [](Chunks& c) { c.erase(c.begin() + 1); }, nullptr},
    {"unknown critical chunk", Expect::Refused,
     [](Chunks& c) {
         // An uppercase first letter marks a chunk as critical, and a reader must refuse a
         // critical chunk it does not know.
         c.insert(c.begin() + 1, Chunk{"ABCD", {1}, false});
     },
     nullptr},
    // The first IDAT's length.
    {"chunk length past the file", Expect::Refused, nullptr, [](Bytes& b) { b[33] = 0x7F; }},
    {"compressed note of 24 MiB", Expect::Either,
     [](Chunks& c) {
         // Keyword, its zero terminator and compression method 0, followed by the compressed text.
         std::vector<uint8_t> note = {'b', 'o', 'm', 'b', 0, 0};
         // 24 MiB of zeros compresses to a small chunk.
         const std::vector<uint8_t> text = pngfixture::Compressed(Zeros(size_t{24} << 20));
         note.insert(note.end(), text.begin(), text.end());
         c.insert(c.begin() + 1, Chunk{"zTXt", note, false});
     },
     nullptr},
};

TEST(PngFile, DamagedAndHostileFilesAreRefusedWithAReason) {
    const Samples rgb = [](int x, int y, int c) { return Level(x, y, c, 8); };
    for (const Damage& d : kDamage) {
        Chunks chunks = pngfixture::Chunks(kWidth, kHeight, {2, 8, false}, rgb);
        if (d.chunks) {
            d.chunks(chunks);
        }
        Bytes bytes = pngfixture::Serialize(chunks);
        if (d.bytes) {
            d.bytes(bytes);
        }
        std::string error;
        const BitmapPtr picture = DecodePng(bytes, &error);
        // Read and Refused cases each require their outcome; Either requires neither.
        if (d.expect == Expect::Refused) {
            EXPECT_EQ(picture, nullptr) << d.name;
        } else if (d.expect == Expect::Read) {
            EXPECT_NE(picture, nullptr) << d.name << ": " << error;
        }
        // Whatever is accepted must have the declared 13 x 7 size, and each refusal a non-empty
        // reason on one line.
        if (picture) {
            EXPECT_EQ(picture->Width(), kWidth) << d.name;
            EXPECT_EQ(picture->Height(), kHeight) << d.name;
        } else {
            EXPECT_FALSE(error.empty()) << d.name;
            EXPECT_EQ(error.find('\n'), std::string::npos) << d.name;
        }
    }
}

// Random damage must never crash the reader (the sanitizers watch), and what it accepts must have
// the size its header declares. Half of the rounds mend the checksums, so damage reaches the header
// fields and the compressed stream instead of stopping at the first CRC.
TEST(PngFile, SurvivesRandomDamage) {
    // A fixed seed makes every round reproducible.
    std::mt19937 random(20261213);
    std::vector<std::vector<Chunk>> seeds;
    for (const Variant& v : Variants()) {
        // A 5 x 4 picture of each of the 30 variants.
        seeds.push_back(pngfixture::Chunks(5, 4, v.format, v.samples, v.palette));
    }
    for (int round = 0; round < 6000; ++round) {
        // Rounds cycle through the variants, each starting from an undamaged copy.
        std::vector<Chunk> chunks = seeds[round % seeds.size()];
        // One to four damages per round.
        const int damage = 1 + static_cast<int>(random() % 4);
        for (int d = 0; d < damage; ++d) {
            Chunk& chunk = chunks[random() % chunks.size()];
            if (chunk.data.empty() || random() % 5 == 0) {
                // Empty chunks, and one in five otherwise, get a new length from 0 to three past
                // the old one, so data is cut or extended.
                chunk.data.resize(random() % (chunk.data.size() + 4));
                continue;
            }
            uint8_t& byte = chunk.data[random() % chunk.data.size()];
            // Half the time the byte is replaced with a random value, otherwise a single bit is
            // flipped.
            byte = random() % 2 ? static_cast<uint8_t>(random()) : static_cast<uint8_t>(byte ^ (1u << (random() % 8)));
        }
        std::vector<uint8_t> bytes = pngfixture::Serialize(chunks);
        if (round % 2 == 1) {
            // This flip comes after serialising, so no checksum covers it; the 8-byte signature is
            // left alone.
            bytes[8 + random() % (bytes.size() - 8)] ^= static_cast<uint8_t>(1u << (random() % 8));
        }
        if (random() % 4 == 0) {
            // A quarter of rounds cut the file to between 8 bytes and its full length, always
            // keeping the signature.
            bytes.resize(8 + random() % (bytes.size() - 7));
        }
        std::string error;
        const BitmapPtr picture = DecodePng(bytes, &error);
        if (picture) {
            ASSERT_GT(picture->Width(), 0);
            ASSERT_GT(picture->Height(), 0);
            // The area of anything accepted must be at most 2^28 = 268,435,456 pixels.
            ASSERT_LE(static_cast<uint64_t>(picture->Width()) * picture->Height(), uint64_t{1} << 28);
        } else {
            ASSERT_FALSE(error.empty());
        }
    }
}

TEST(ScreenshotFile, BmpAndPngAreToldApartByTheirContent) {
    Bitmap picture(6, 3, 24);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x) {
            picture.SetPixel(x, y, static_cast<uint32_t>(x * 0x2A1100 + y * 0x37));
        }
    }
    const std::string base = ::testing::TempDir() + "wenzo-screenshot-" + std::to_string(getpid());
    // The names lie on purpose: the first bytes decide.
    const std::string png = base + ".bmp";
    // The PNG bytes go to the .bmp name and the BMP bytes to the .png name.
    const std::string bmp = base + ".png";
    const std::string text = base + ".txt";
    const std::vector<uint8_t> encoded = pngfixture::EncodeRgb(picture);
    std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(encoded.data()), encoded.size());
    ASSERT_TRUE(SaveBitmapAsBmp(&picture, bmp));
    std::ofstream(text) << "P6 not a picture\n";

    for (const std::string& path : {png, bmp}) {
        std::string error;
        const BitmapPtr back = ReadScreenshotFile(path, &error);
        ASSERT_NE(back, nullptr) << path << ": " << error;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 6; ++x) {
                // Both files, whatever their format, must give back the colours written.
                EXPECT_EQ(back->ColourAt(x, y), picture.ColourAt(x, y)) << path << " at " << x << "," << y;
            }
        }
    }
    std::string error;
    EXPECT_EQ(ReadScreenshotFile(text, &error), nullptr);
    // The exact wording of both refusal reasons is checked, not just that one exists.
    EXPECT_EQ(error, "neither a BMP nor a PNG file");
    EXPECT_EQ(ReadScreenshotFile(base + ".missing", &error), nullptr);
    EXPECT_EQ(error, "cannot open the file");
    for (const std::string& path : {png, bmp, text}) {
        std::remove(path.c_str());
    }
}

}  // namespace
