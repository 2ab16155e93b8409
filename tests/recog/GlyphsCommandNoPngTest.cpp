#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "GlyphsCommandFixture.h"

// The builds without a PNG reader: a PNG screenshot is refused by name, and the usage says so.
namespace {

TEST_F(GlyphsCommand, APngScreenshotIsRefusedAsUnsupported) {
    const std::string pngImage = (dumpFolder / "two.png").string();
    std::ofstream(pngImage, std::ios::binary) << "\x89PNG\r\n\x1A\n" "a picture this build cannot read";
    const Outcome o = RunCli("'" + pngImage + "' --set 0 --rect 0,0,39,19 --dump-dir '" + dumps + "'");
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("PNG files are not supported"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("save the screenshot as BMP"), std::string::npos) << o.err;
    EXPECT_FALSE(std::filesystem::exists(dumps));
    EXPECT_NE(RunCli("--help").out.find("This build reads no PNG files"), std::string::npos);
}

}  // namespace
