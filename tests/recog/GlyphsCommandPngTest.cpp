/*
 * Checks, for builds with a PNG reader, that a PNG screenshot gives the same output as the BMP it
 * was encoded from. The fixture's picture is read back from BMP, encoded as RGB PNG, and both
 * files are run with set 0 over the whole 40×20 picture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GlyphsCommandFixture.h"
#include "PngFixture.h"

// The builds with a PNG reader.
namespace {

TEST_F(GlyphsCommand, APngScreenshotGivesTheSameEntries) {
    const BitmapPtr picture = ReadBmpFile(image);
    ASSERT_NE(picture, nullptr);
    const std::vector<uint8_t> png = pngfixture::EncodeRgb(*picture);
    const std::string pngImage = (dumpFolder / "two.png").string();
    std::ofstream(pngImage, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    const Outcome fromBmp = RunCli("'" + image + "' --set 0 --rect 0,0,39,19 --dump-dir '" + dumps + "'");
    // The dump folder is cleared between the two runs, so the PNG run dumps afresh instead of
    // finding glyphs already saved.
    std::filesystem::remove_all(dumps);
    const Outcome fromPng = RunCli("'" + pngImage + "' --set 0 --rect 0,0,39,19 --dump-dir '" + dumps + "'");
    EXPECT_EQ(fromPng.status, 0);
    EXPECT_NE(fromPng.out.find("case 0x"), std::string::npos) << fromPng.out;
    EXPECT_EQ(fromPng.out, fromBmp.out);
}

}  // namespace
