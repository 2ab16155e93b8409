/*
 * Tests the CLI read command end to end. Each test renders a practice game's frame onto a larger
 * page at an offset, saves it as BMP or as one of several PNG forms in the temp directory, runs
 * the CLI through RunCli and checks the exit status, stdout and stderr. A successful read prints a
 * board that solve accepts, and the tests run both commands to check that they pick the same aim.
 * Every failure must exit with status 2, write nothing to stdout and write the messages the tests
 * expect to stderr.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CliRun.h"
#include "PngFixture.h"
#include "PracticeGame.h"
#include "PracticeLayout.h"
#include "PracticeRenderer.h"
#include "pixels/BmpFile.h"
#include "platform/Bitmap.h"

namespace {

// Reads the whole file as bytes; a missing file yields an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string TempPath(const std::string& name) {
    // The process id in the name keeps test processes running at the same time from sharing files.
    return ::testing::TempDir() + "wenzo-read-" + std::to_string(getpid()) + "-" + name;
}

// Keeps a temp path that contains spaces as one argument on the command line.
std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

// A screen showing the practice game's frame at (left, top) on a page background.
Bitmap Screen(const practice::PracticeGame& game, int width, int height, int left, int top) {
    Bitmap screen(width, height, 24);
    screen.Fill(0x181A26);
    practice::PracticeRenderer::Render(game, {screen.Data(), width, height, width, left, top});
    return screen;
}

std::string SaveScreenshot(const std::string& name, const practice::PracticeGame& game, int width, int height, int left,
                           int top) {
    const Bitmap screen = Screen(game, width, height, left, top);
    const std::string path = TempPath(name);
    // EXPECT rather than ASSERT, so the path is still returned and the test goes on to fail at the
    // read.
    EXPECT_TRUE(SaveBitmapAsBmp(&screen, path));
    return path;
}

std::string SaveBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = TempPath(name);
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before RunCli reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
}

// The output without its first line, which names the image.
std::string WithoutImageName(const std::string& out) {
    // With no newline, find returns npos and npos + 1 wraps to 0, so the whole output is returned.
    return out.substr(out.find('\n') + 1);
}

practice::PracticeGame GameInPlay(uint32_t seed) {
    practice::GameOptions options;
    options.seed = seed;
    practice::PracticeGame game(options);
    // A click just inside the side button region's top-left corner moves the game off its starting
    // screen, as the different snapshot lines of the first two tests show.
    game.Click(practice::kSideButtonRegion.x1 + 4, practice::kSideButtonRegion.y1 + 4);
    return game;
}

// The grid rows of the game as the read command prints them.
std::string GridText(const practice::PracticeGame& game) {
    std::string text;
    for (int i = 0; i < practice::kRows; ++i) {
        for (int j = 0; j < practice::kColumns; ++j) {
            text += j == 0 ? "" : " ";
            // Kind 0 prints as '.' and kind k as the digit k, which assumes every kind fits in one
            // digit.
            text += game.Kind(i, j) == 0 ? '.' : static_cast<char>('0' + game.Kind(i, j));
        }
        text += '\n';
    }
    return text;
}

TEST(ReadCommand, ReadsTheBoardOfAScreenshotAsABoardTextForSolve) {
    const practice::PracticeGame game = GameInPlay(3);
    const std::string image = SaveScreenshot("play.bmp", game, 1280, 1024, 150, 40);
    const CliOutcome o = RunCli("read " + Quoted(image));
    ASSERT_EQ(o.status, 0) << o.err;
    // The anchor is reported in screen coordinates, that is the page offset plus the game's own
    // anchor.
    const int ax = 150 + practice::kAnchorX;
    const int ay = 40 + practice::kAnchorY;
    const std::string expected = "anchor " + std::to_string(ax) + " " + std::to_string(ay) +
                                 "\nsnapshot ......X.\nshift odd\nlauncher " + std::to_string(game.LauncherKind()) +
                                 "\n" + GridText(game);
    // Searched for rather than compared, because the output also holds the image name line and the
    // comment lines.
    EXPECT_NE(o.out.find(expected), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("# best shot: "), std::string::npos) << o.out;
    // The read must find a real shot, not just print the line.
    EXPECT_EQ(o.out.find("# best shot: none"), std::string::npos) << o.out;

    // The printed board is one the solve command takes, and it aims at the same point.
    const std::string board = TempPath("play.txt");
    // The full read output, comment lines included, is used unchanged as solve's input.
    std::ofstream(board) << o.out;
    const CliOutcome solved = RunCli("solve " + Quoted(board));
    ASSERT_EQ(solved.status, 0) << solved.out << solved.err;
    // 13 is the length of "# best shot: ", and the aim runs from there to the end of that line.
    const std::size_t at = o.out.find("# best shot: ") + 13;
    const std::string aim = o.out.substr(at, o.out.find('\n', at) - at);
    EXPECT_NE(solved.out.find("aim point: " + aim), std::string::npos) << solved.out;
    std::remove(board.c_str());
    std::remove(image.c_str());
}

TEST(ReadCommand, ButtonsAreReportedAsTheRegionToPress) {
    practice::PracticeGame start;
    const std::string image = SaveScreenshot("start.bmp", start, 1100, 1000, 20, 30);
    const CliOutcome o = RunCli("read " + Quoted(image));
    ASSERT_EQ(o.status, 0) << o.err;
    // On the start screen the snapshot marks the first position and the launcher reads 0.
    EXPECT_NE(o.out.find("snapshot X.......\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("launcher 0\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("# action: press marker region 0 ("), std::string::npos) << o.out;
    std::remove(image.c_str());
}

TEST(ReadCommand, AnnotatedCopyIsWrittenAndTheImageKept) {
    const practice::PracticeGame game = GameInPlay(5);
    const std::string image = SaveScreenshot("annotate.bmp", game, 1100, 1000, 50, 25);
    const std::string before = Slurp(image);
    const std::string out = TempPath("annotated.bmp");
    const CliOutcome o = RunCli("read " + Quoted(image) + " --annotate " + Quoted(out));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(Slurp(image), before);
    const BitmapPtr annotated = ReadBmpFile(out);
    ASSERT_TRUE(annotated);
    EXPECT_EQ(annotated->Width(), 1100);
    EXPECT_EQ(annotated->Height(), 1000);
    // The anchor's cross.
    EXPECT_EQ(annotated->ColourAt(50 + practice::kAnchorX + 8, 25 + practice::kAnchorY) & 0xFFFFFF, 0xFF00FFu);

    // Annotating onto the input path is refused with status 2 and leaves the image byte for byte
    // as it was.
    const CliOutcome same = RunCli("read " + Quoted(image) + " --annotate " + Quoted(image));
    EXPECT_EQ(same.status, 2);
    EXPECT_NE(same.err.find("would overwrite"), std::string::npos) << same.err;
    EXPECT_EQ(Slurp(image), before);
    std::remove(out.c_str());
    std::remove(image.c_str());
}

TEST(ReadCommand, BadInputGetsAClearMessageAndStatusTwo) {
    const std::string text = TempPath("not-a-bitmap.bmp");
    // Starts with the BMP magic "BM" but carries no valid header after it.
    std::ofstream(text) << "BM but not really a bitmap";
    // Big enough to read but holds no game, while tiny is below the 450 x 400 minimum.
    Bitmap blank(800, 600, 24);
    blank.Fill(0x336699);
    const std::string noGame = TempPath("blank.bmp");
    ASSERT_TRUE(SaveBitmapAsBmp(&blank, noGame));
    Bitmap tiny(40, 30, 24);
    const std::string small = TempPath("tiny.bmp");
    ASSERT_TRUE(SaveBitmapAsBmp(&tiny, small));

    const struct {
        const char* name;
        std::string args;
        const char* message;
    } cases[] = {
        {"missing file", "read " + Quoted(TempPath("missing.bmp")), "cannot read the image"},
        {"not a BMP", "read " + Quoted(text), "cannot read the image"},
        {"no game", "read " + Quoted(noGame), "no game found"},
        {"too small", "read " + Quoted(small), "larger than 450 x 400"},
        {"no image", "read", "no image given"},
        {"annotate without file", "read " + Quoted(noGame) + " --annotate", "--annotate needs"},
    };
    for (const auto& c : cases) {
        const CliOutcome o = RunCli(c.args);
        EXPECT_EQ(o.status, 2) << c.name;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << c.name << ": " << o.err;
        // No case may print anything to stdout.
        EXPECT_TRUE(o.out.empty()) << c.name;
    }
    std::remove(text.c_str());
    std::remove(noGame.c_str());
    std::remove(small.c_str());
}

TEST(ReadCommand, APngScreenshotReadsAsTheSameBmpScreenshotDoes) {
    const practice::PracticeGame game = GameInPlay(7);
    // Screen and SaveScreenshot draw the same game with the same arguments, so the BMP and both
    // PNGs carry identical pixels.
    const Bitmap screen = Screen(game, 1100, 1000, 60, 30);
    const std::string bmp = SaveScreenshot("same.bmp", game, 1100, 1000, 60, 30);
    const CliOutcome fromBmp = RunCli("read " + Quoted(bmp));
    ASSERT_EQ(fromBmp.status, 0) << fromBmp.err;
    ASSERT_NE(fromBmp.out.find("# best shot: "), std::string::npos) << fromBmp.out;

    // As most screenshot tools save: 8-bit RGB; and with an opaque alpha channel, interlaced.
    const pngfixture::Samples rgba = [&](int x, int y, int c) {
        return c == 3 ? 255u : (screen.ColourAt(x, y) >> (16 - 8 * c)) & 0xFF;
    };
    const std::string pngs[] = {
        SaveBytes("same.png", pngfixture::EncodeRgb(screen)),
        SaveBytes("same-rgba.png", pngfixture::Serialize(pngfixture::Chunks(1100, 1000, {6, 8, true}, rgba))),
    };
    for (const std::string& png : pngs) {
        const CliOutcome fromPng = RunCli("read " + Quoted(png));
        ASSERT_EQ(fromPng.status, 0) << png << ": " << fromPng.err;
        // Everything but the first line must match, since that line names a different file.
        EXPECT_EQ(WithoutImageName(fromPng.out), WithoutImageName(fromBmp.out)) << png;
        std::remove(png.c_str());
    }
    std::remove(bmp.c_str());
}

TEST(ReadCommand, DamagedPngFilesGetOneErrorLineAndStatusTwo) {
    Bitmap small(500, 450, 24);
    small.Fill(0x336699);
    const std::vector<uint8_t> good = pngfixture::EncodeRgb(small);
    std::vector<uint8_t> badCrc = good;
    // Byte 29 is the first byte of the IHDR CRC: 8 signature bytes, 4 length bytes, 4 type bytes
    // and 13 data bytes come before it.
    badCrc[29] ^= 0x01;  // the header's CRC
    std::vector<pngfixture::Chunk> huge = pngfixture::Chunks(2, 2, {}, [](int, int, int) { return 0u; });
    // The header now claims 30000 x 30000 over the IDAT of a 2 x 2 image. Serialize computes the
    // CRCs afresh, so only the size is wrong.
    huge[0].data = pngfixture::Header(30000, 30000, {});
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
        {"bad CRC", badCrc},
        {"huge dimensions", pngfixture::Serialize(huge)},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        const std::string path = SaveBytes("damaged.png", c.bytes);
        const CliOutcome o = RunCli("read " + Quoted(path));
        EXPECT_EQ(o.status, 2) << c.name;
        EXPECT_TRUE(o.out.empty()) << c.name;
        // rfind(prefix, 0) == 0 means stderr starts with the prefix.
        EXPECT_EQ(o.err.rfind("wenzo-cli read: cannot read the image '", 0), 0u) << c.name << ": " << o.err;
        // Exactly one newline, so the error is a single line.
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << c.name << ": " << o.err;
        std::remove(path.c_str());
    }
}

}  // namespace
