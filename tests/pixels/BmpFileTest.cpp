/*
 * Checks the BMP reader in three ways: encoding sample bitmaps through CxImage and decoding them
 * back, hand-building or editing file bytes at known header offsets, and damaging valid files at
 * random. Round-tripped pictures are compared colour by colour with the source, and every refused
 * file must come with a non-empty error text.
 */
#include <filesystem>
#include <random>

#include "MemoryFile.h"
#include "PixelFixtures.h"
#include "pixels/BmpFile.h"
#include "pixels/CxImage.h"

namespace {

std::vector<uint8_t> Encoded(const Bitmap& picture) {
    CxImage image;
    // EXPECT is used because ASSERT cannot return from a function that has a value. A failed load
    // still yields bytes, and the caller's decode reports the failure.
    EXPECT_TRUE(image.LoadFromBitmap(&picture));
    MemoryFile file;
    EXPECT_TRUE(image.Encode(&file, CxImage::kFormatBmp));
    return file.bytes;
}

// A picture of the given depth with every palette entry distinct.
Bitmap Sample(int width, int height, int bits) {
    if (bits > 8) {
        return GradientBitmap(width, height, bits);
    }
    Bitmap b(width, height, bits);
    for (size_t i = 0; i < b.Palette().size(); ++i) {
        b.Palette()[i] = static_cast<uint32_t>(i * 0x010305 + 0x204000);
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The index is (x * 7 + y * 3) modulo the palette size. With 16 entries, (2, 1) takes
            // 17 mod 16 = 1.
            b.SetPixel(x, y, static_cast<uint32_t>((x * 7 + y * 3) % b.Palette().size()));
        }
    }
    return b;
}

void ExpectSameColours(const Bitmap& a, const Bitmap& b, const std::string& what) {
    ASSERT_EQ(a.Width(), b.Width()) << what;
    ASSERT_EQ(a.Height(), b.Height()) << what;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            ASSERT_EQ(a.ColourAt(x, y), b.ColourAt(x, y)) << what << " at " << x << "," << y;
        }
    }
}

TEST(BmpFile, EncodedPicturesDecodeToTheSameColours) {
    struct Case {
        const char* name;
        int bits;
        int width;
        int height;
    };
    const Case cases[] = {
        {"24-bit, padded rows", 24, 7, 5}, {"32-bit source", 32, 4, 2},    {"8-bit", 8, 13, 3},
        {"4-bit, odd width", 4, 5, 4},     {"1-bit, odd width", 1, 11, 3},
    };
    for (const Case& c : cases) {
        const Bitmap picture = Sample(c.width, c.height, c.bits);
        std::string error;
        const BitmapPtr back = DecodeBmp(Encoded(picture), &error);
        ASSERT_NE(back, nullptr) << c.name << ": " << error;
        EXPECT_EQ(back->IsPaletted(), picture.IsPaletted()) << c.name;
        ExpectSameColours(picture, *back, c.name);
    }
}

TEST(BmpFile, TopDownRowsAreRead) {
    const Bitmap picture = Sample(3, 4, 24);
    std::vector<uint8_t> bytes = Encoded(picture);
    // Reverse the row order and negate the height.
    const size_t stride = 12;
    // Pixel rows start at byte 54, after the 14-byte file header and 40-byte info header, with no
    // palette at 24 bits. Each row of 3 pixels is 9 bytes, padded to a stride of 12.
    std::vector<uint8_t> rows(bytes.begin() + 54, bytes.end());
    for (size_t r = 0; r < 4; ++r) {
        // File row r takes bottom-up row 3 - r, so the first stored row becomes the picture's top
        // row.
        std::copy_n(rows.begin() + (3 - r) * stride, stride, bytes.begin() + 54 + r * stride);
    }
    const int32_t height = -4;
    // Byte 22 holds the 32-bit height, and a negative value marks the rows as stored top-down.
    std::memcpy(&bytes[22], &height, 4);
    const BitmapPtr back = DecodeBmp(bytes);
    ASSERT_NE(back, nullptr);
    ExpectSameColours(picture, *back, "top-down");
}

TEST(BmpFile, ThirtyTwoBitFilesWithChannelMasks) {
    // 1 x 2, bottom-up, masks red 0xFF00, green 0xFF0000, blue 0xFF000000.
    std::vector<uint8_t> bytes(14 + 40 + 12 + 8, 0);
    const auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
        }
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    // Fields written: pixel offset 66 at byte 10, header size 40 at 14, width 1 at 18, height 2 at
    // 22, one plane at 26, 32 bits at 28, and compression 3 at 30. Compression 3 is the bitfields
    // mode, which makes the reader use the masks that follow.
    put32(10, 66);
    put32(14, 40);
    put32(18, 1);
    put32(22, 2);
    bytes[26] = 1;
    bytes[28] = 32;
    put32(30, 3);
    put32(54, 0x0000FF00);
    put32(58, 0x00FF0000);
    put32(62, 0xFF000000);
    put32(66, 0x11223300);  // bottom row: red 0x33, green 0x22, blue 0x11
    put32(70, 0xAABBCC00);
    std::string error;
    const BitmapPtr picture = DecodeBmp(bytes, &error);
    ASSERT_NE(picture, nullptr) << error;
    // Rows are stored bottom-up, so the first stored pixel is at y = 1, and pixels come back as
    // 0xRRGGBB.
    EXPECT_EQ(picture->Pixel(0, 1), 0x332211u);
    EXPECT_EQ(picture->Pixel(0, 0), 0xCCBBAAu);
    // Widening the red mask to 0xFFF0 makes it straddle a byte boundary.
    put32(54, 0x0000FFF0);
    EXPECT_EQ(DecodeBmp(bytes), nullptr) << "a mask that is not one whole byte";
}

TEST(BmpFile, FileRoundTrip) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("wenzo-bmp-roundtrip-" + std::to_string(std::random_device{}()) + ".bmp");
    const Bitmap picture = Sample(6, 6, 8);
    ASSERT_TRUE(SaveBitmapAsBmp(&picture, path.string()));
    const BitmapPtr back = ReadBmpFile(path.string());
    std::filesystem::remove(path);
    ASSERT_NE(back, nullptr);
    ExpectSameColours(picture, *back, "file");
    std::string error;
    // The file was removed above, so reading it again must fail and say why.
    EXPECT_EQ(ReadBmpFile(path.string(), &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(BmpFile, BrokenFilesAreRefusedWithAReason) {
    const std::vector<uint8_t> good = Encoded(Sample(4, 4, 8));
    struct Case {
        const char* name;
        size_t offset;  // where to write, or the length to cut to when value < 0
        int64_t value;
        int width;  // 1, 2 or 4 bytes
    };
    const Case cases[] = {
        {"wrong signature", 0, 'X', 1},
        {"zero width", 18, 0, 4},
        {"negative width", 18, -3, 4},
        {"16-bit pixels", 28, 16, 2},
        {"run-length compressed", 30, 1, 4},
        {"palette larger than the depth allows", 46, 257, 4},
        {"pixel offset past the end", 10, 100000, 4},
        {"enormous size", 18, 0x7FFFFFFF, 4},
        {"header size beyond the file", 14, 5000, 4},
        {"truncated pixels", good.size() - 1, -1, 0},
        {"truncated palette", 100, -1, 0},
        {"truncated header", 30, -1, 0},
        {"no bytes", 0, -1, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        // A case with width 0 cuts the bytes to offset; the others write value little-endian over
        // width bytes at offset. The offsets used are 10 (pixel offset), 14 (header size), 18
        // (width), 28 (bit count), 30 (compression) and 46 (palette count). The 8-bit sample's
        // palette starts at 54, so a cut at 100 lands inside it.
        if (c.value < 0 && c.width == 0) {
            bytes.resize(c.offset);
        } else {
            for (int i = 0; i < c.width; ++i) {
                bytes[c.offset + i] = static_cast<uint8_t>(static_cast<uint64_t>(c.value) >> (8 * i));
            }
        }
        std::string error;
        EXPECT_EQ(DecodeBmp(bytes, &error), nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

// Random damage to valid files must never crash the reader (the sanitizers watch) and what it
// accepts must be a sane picture.
TEST(BmpFile, SurvivesRandomDamage) {
    // A fixed seed applies the same damage on every run, so any failure repeats.
    std::mt19937 random(20261212);
    std::vector<std::vector<uint8_t>> seeds;
    for (int bits : {1, 4, 8, 24}) {
        seeds.push_back(Encoded(Sample(9, 5, bits)));
    }
    for (int round = 0; round < 4000; ++round) {
        std::vector<uint8_t> bytes = seeds[round % seeds.size()];
        const int damage = 1 + static_cast<int>(random() % 6);
        for (int d = 0; d < damage; ++d) {
            switch (random() % 3) {
                case 0:  // a byte in the headers, where damage matters most
                    // The index is limited to the first 60 bytes, which covers the 54 header bytes
                    // and the start of what follows.
                    bytes[random() % std::min<size_t>(bytes.size(), 60)] = static_cast<uint8_t>(random());
                    break;
                case 1:
                    bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
                    break;
                default:
                    // Truncates to any length from 0 up to the current size.
                    bytes.resize(random() % (bytes.size() + 1));
                    break;
            }
            // The loop stops on an empty buffer because the other two kinds of damage index with
            // random() % bytes.size(), which would divide by zero.
            if (bytes.empty()) {
                break;
            }
        }
        const BitmapPtr picture = DecodeBmp(bytes);
        if (picture) {
            ASSERT_GT(picture->Width(), 0);
            ASSERT_GT(picture->Height(), 0);
            // Every pixel needs at least one bit of file, so an accepted picture cannot claim more
            // pixels than the file has bits.
            ASSERT_LE(static_cast<uint64_t>(picture->Width()) * picture->Height(), bytes.size() * 8);
        }
    }
}

TEST(LoadResourceBitmap, UnknownIdGivesNothing) {
    // A negative id matches no resource and yields null, not an empty bitmap.
    EXPECT_EQ(LoadResourceBitmap(-12345), nullptr);
}

}  // namespace
