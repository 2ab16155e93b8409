/*
 * Checks CxImage's bitmap block: how Create maps requested depths and fills the 40-byte header,
 * how rows are stored bottom-up and padded to 4 bytes, how palette entries are matched, and the
 * exact bytes Encode writes as a BMP. It also checks CxIOFile with no stream, and SaveBitmapAsBmp
 * against a private temporary directory per test.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "MemoryFile.h"
#include "PixelFixtures.h"
#include "pixels/BmpFile.h"
#include "pixels/CxIOFile.h"
#include "pixels/CxImage.h"

namespace {

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    // Reads little-endian. The last byte is widened to uint32_t before the shift by 24, so the
    // shift cannot overflow a signed int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST(CxImage, FreshImageIsEmptyWithScreenResolution) {
    const CxImage image;
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.Header().biXPelsPerMeter, 3780);
    EXPECT_EQ(image.Header().biYPelsPerMeter, 3780);
    // An empty image has no rows to point to.
    EXPECT_EQ(image.RowBits(0), nullptr);
}

TEST(CxImage, CreateMapsDepthAndFillsTheHeader) {
    struct Case {
        int width;
        int requestedBits;
        int bits;
        uint32_t colours;
        int stride;
    };
    // Requested depths 0 and 1 become 1, 2 becomes 4, 5 becomes 8, and 16, 24 and 32 become 24.
    // Each row rounds up to a multiple of 4 bytes: 33 one-bit pixels need 5 bytes, stored in 8,
    // and 5 pixels at 24 bits need 15, stored in 16.
    const Case cases[] = {
        {1, 0, 1, 2, 4},   {33, 1, 1, 2, 8},  {3, 2, 4, 16, 4},  {9, 4, 4, 16, 8},
        {5, 5, 8, 256, 8}, {1, 24, 24, 0, 4}, {2, 32, 24, 0, 8}, {5, 16, 24, 0, 16},
    };
    for (const Case& c : cases) {
        CxImage image;
        ASSERT_NE(image.Create(c.width, 3, c.requestedBits), nullptr);
        const BitmapInfoHeader& h = image.Header();
        SCOPED_TRACE(testing::Message() << c.width << " wide, " << c.requestedBits << " bits");
        EXPECT_EQ(h.biBitCount, c.bits);
        EXPECT_EQ(h.biClrUsed, c.colours);
        EXPECT_EQ(image.IsPaletted(), c.colours != 0);
        EXPECT_EQ(image.RowStride(), c.stride);
        EXPECT_EQ(h.biSizeImage, static_cast<uint32_t>(c.stride * 3));
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biPlanes, 1);
        EXPECT_EQ(h.biXPelsPerMeter, 3780);
        // The block holds the header, then 4 bytes per palette entry, then the rows. For example,
        // 9 wide at 4 bits gives 40 + 64 + 24 = 128 bytes.
        EXPECT_EQ(image.DibSize(), 40 + 4 * c.colours + c.stride * 3);
        // Bytes 4 to 7 of the block are biWidth, which shows the header was copied into the block.
        EXPECT_EQ(Le32({image.DibBlock(), image.DibBlock() + 40}, 4), static_cast<uint32_t>(c.width))
            << "header copied into the block";
    }
}

TEST(CxImage, CreateWithoutPixelsFails) {
    CxImage image;
    ASSERT_NE(image.Create(4, 4, 24), nullptr);
    // A failed Create leaves the image invalid, even though it held a picture before.
    EXPECT_EQ(image.Create(0, 4, 24), nullptr);
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.LastError(), "CxImage::Create : width and height must be greater than zero");
    // 2^20 by 2^20 pixels at 3 bytes each is about 3 TiB, so the allocation fails.
    EXPECT_EQ(image.Create(1 << 20, 1 << 20, 24), nullptr);
    EXPECT_EQ(image.LastError(), "CxImage::Create can't allocate memory");
}

TEST(CxImage, RowsAreStoredBottomUp) {
    Bitmap picture = Filled(2, 3, 0x000000);
    picture.SetPixel(1, 0, 0x112233);
    CxImage image;
    ASSERT_TRUE(image.LoadFromBitmap(&picture));
    // RowBits counts from the bottom, so with 3 rows, row 2 is the picture's top row. Pixel 1
    // starts at byte 3, in blue, green, red order.
    const uint8_t* top = image.RowBits(2);
    EXPECT_EQ(top[3], 0x33);
    EXPECT_EQ(top[4], 0x22);
    EXPECT_EQ(top[5], 0x11);
    // PixelAt uses the same bottom-up row numbers.
    EXPECT_EQ(image.PixelAt(1, 2).red, 0x11);
    EXPECT_EQ(image.RowBits(3), nullptr);
    EXPECT_EQ(image.RowBits(-1), nullptr);
}

TEST(CxImage, SubBytePixelsPackMostSignificantFirst) {
    for (int bits : {1, 4}) {
        Bitmap picture(9, 1, bits);
        picture.Palette()[1] = 0xFFFFFF;
        picture.SetPixel(0, 0, 1);
        picture.SetPixel(8, 0, 1);
        CxImage image;
        ASSERT_TRUE(image.LoadFromBitmap(&picture));
        // The first pixel takes the most significant bit or nibble, giving 0x80 at 1 bit and 0x10
        // at 4 bits. Pixel 8 falls in byte 1 or byte 4 respectively.
        EXPECT_EQ(image.RowBits(0)[0], bits == 1 ? 0x80 : 0x10) << bits;
        EXPECT_EQ(image.PixelAt(8, 0).red, 0xFF) << bits;
        EXPECT_EQ(image.PixelAt(7, 0).red, 0x00) << bits;
        const BitmapPtr back = image.ToBitmap();
        EXPECT_EQ(back->Pixel(8, 0), 1u) << bits;
        EXPECT_EQ(back->Pixel(1, 0), 0u) << bits;
    }
}

TEST(CxImage, SetPixelAtTakesTheNearestPaletteEntry) {
    CxImage image;
    ASSERT_NE(image.Create(4, 1, 8), nullptr);
    image.SetPaletteColour(0, {10, 10, 10});
    image.SetPaletteColour(1, {20, 20, 20});
    image.SetPaletteColour(2, {200, 0, 0});
    image.SetPaletteColour(3, {200, 0, 0});
    for (int i = 4; i < 256; ++i) {
        image.SetPaletteColour(i, {255, 255, 255});
    }
    // 15 is 5 away from both entry 0 and entry 1, and the earlier entry wins the tie.
    image.SetPixelAt(0, 0, {15, 15, 15});
    EXPECT_EQ(image.RowBits(0)[0], 0) << "first of equal distances";
    image.SetPixelAt(1, 0, {200, 0, 0});
    EXPECT_EQ(image.RowBits(0)[1], 2) << "first exact match";
    image.SetPixelAt(2, 0, {19, 19, 19});
    EXPECT_EQ(image.RowBits(0)[2], 1);

    // Entry 5 now matches a colour just looked up exactly, so it must be found instead of entry 1.
    image.SetPaletteColour(5, {19, 19, 19});
    image.SetPixelAt(3, 0, {19, 19, 19});
    EXPECT_EQ(image.RowBits(0)[3], 5) << "a changed palette is not answered from the last lookup";
    // x = 4 lies past the 4-pixel row and x = -1 before it; no outcome is checked.
    image.SetPixelAt(4, 0, {0, 0, 0});
    image.SetPixelAt(-1, 0, {0, 0, 0});
}

TEST(CxImage, EncodeRefusals) {
    CxImage image;
    MemoryFile file;
    // Checks run in order: the empty image first, then the file, then the format. None of them
    // writes a byte.
    EXPECT_FALSE(image.Encode(&file, CxImage::kFormatBmp));
    EXPECT_EQ(image.LastError(), "null image!!!");
    ASSERT_NE(image.Create(1, 1, 24), nullptr);
    EXPECT_FALSE(image.Encode(nullptr, CxImage::kFormatBmp));
    EXPECT_EQ(image.LastError(), "null file handler");
    EXPECT_FALSE(image.Encode(&file, 2));
    EXPECT_EQ(image.LastError(), "Encode: Unknown format");
    EXPECT_TRUE(file.bytes.empty());
}

TEST(CxImage, TwoByTwoBmpIsSeventyBytes) {
    const Bitmap picture = GradientBitmap(2, 2);
    CxImage image;
    ASSERT_TRUE(image.LoadFromBitmap(&picture));
    MemoryFile file;
    ASSERT_TRUE(image.Encode(&file, CxImage::kFormatBmp));
    const std::vector<uint8_t>& b = file.bytes;
    // The 54 header bytes plus two rows of 2 pixels at 24 bits, each row padded from 6 to 8 bytes,
    // give 70 bytes.
    ASSERT_EQ(b.size(), 70u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(Le32(b, 2), 70u);
    EXPECT_EQ(Le32(b, 6), 0u);
    EXPECT_EQ(Le32(b, 10), 54u);
    EXPECT_EQ(Le32(b, 14), 40u);
    EXPECT_EQ(Le32(b, 34), 16u) << "image size: 2 rows of 8 bytes";
    EXPECT_EQ(Le32(b, 38), 3780u);
    EXPECT_EQ(Le32(b, 42), 3780u);
    // Byte 56 is the red byte of the first stored pixel, which is x = 0 in the bottom row, y = 1.
    EXPECT_EQ(b[54 + 2], Gradient(0, 1) >> 16) << "bottom row first";
}

TEST(CxImage, PalettedBmpCarriesItsPalette) {
    Bitmap picture(3, 2, 4);
    picture.Palette()[15] = 0x102030;
    CxImage image;
    ASSERT_TRUE(image.LoadFromBitmap(&picture));
    MemoryFile file;
    ASSERT_TRUE(image.Encode(&file, CxImage::kFormatBmp));
    // Three 4-bit pixels take 12 bits, padded to a 4-byte row. The file holds 16 palette entries
    // of 4 bytes and 2 such rows.
    EXPECT_EQ(file.bytes.size(), 14u + 40 + 16 * 4 + 2 * 4);
    // The pixel data offset skips both headers and the 64-byte palette.
    EXPECT_EQ(Le32(file.bytes, 10), 14u + 40 + 64);
    EXPECT_EQ(Le32(file.bytes, 54 + 15 * 4), 0x102030u) << "blue, green, red, 0";
}

TEST(CxIOFile, WithoutAStreamEverythingFailsQuietly) {
    CxIOFile file;
    char buffer[4] = {};
    // With no stream, Close and Eof report true, while reads, writes and the other calls report
    // failure, 0 or -1.
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(file.Read(buffer, 1, 4), 0u);
    EXPECT_EQ(file.Write(buffer, 1, 4), 0u);
    EXPECT_EQ(file.Tell(), 0);
    EXPECT_EQ(file.Size(), -1);
    EXPECT_EQ(file.Error(), -1);
    EXPECT_EQ(file.GetC(), -1);
    EXPECT_FALSE(file.Seek(0, SEEK_SET));
    EXPECT_FALSE(file.Flush());
    EXPECT_FALSE(file.PutC('x'));
    EXPECT_TRUE(file.Eof());
}

class SaveBmp : public testing::Test {
protected:
    SaveBmp() {
        // A random number and the test's name keep each test's directory apart, and any leftover
        // directory is removed before use.
        dir =
            std::filesystem::temp_directory_path() / ("wenzo-savebmp-" + std::to_string(std::random_device{}()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    // Removing the directory on destruction leaves nothing behind, even when a test fails.
    ~SaveBmp() override { std::filesystem::remove_all(dir); }
    size_t FilesInDir() const {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
    }
    std::filesystem::path dir;
};

TEST_F(SaveBmp, ReplacesAnExistingFileAndLeavesNothingElse) {
    const std::string path = (dir / "shot.bmp").string();
    std::ofstream(path) << "old";
    const Bitmap picture = GradientBitmap(5, 3);
    ASSERT_TRUE(SaveBitmapAsBmp(&picture, path));
    // 5 pixels at 24 bits take 15 bytes, padded to 16, times 3 rows.
    EXPECT_EQ(std::filesystem::file_size(path), 14u + 40 + 3 * 16);
    // Only the target file remains, so no temporary file is left beside it.
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(SaveBmp, FailsForAPathThatCannotBeWritten) {
    const Bitmap picture = GradientBitmap(2, 2);
    // The missing directory is not created, and a null picture is refused; in both cases no file
    // appears.
    EXPECT_FALSE(SaveBitmapAsBmp(&picture, (dir / "missing" / "shot.bmp").string()));
    EXPECT_FALSE(SaveBitmapAsBmp(nullptr, (dir / "none.bmp").string()));
    EXPECT_EQ(FilesInDir(), 0u);
}

}  // namespace
