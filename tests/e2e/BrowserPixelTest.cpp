/*
 * Runs the practice page in a real browser and checks, pixel for pixel, that the game area on the
 * screen equals the frame the native renderer draws for a game given the same seed and the same
 * clicks. Each parameter case starts a PracticeBrowser with its own page query and renders the
 * native game with the matching skin. ExpectShows renders the native frame and then polls
 * screenshots through Compare, which finds the frame with FindGameFrame and counts the pixels that
 * differ. The test clicks the same points in the page and in the native game, waits for the page's
 * title to report the new state, and then compares again.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>
#include <vector>

#include "PracticeBrowser.h"
#include "PracticeGame.h"
#include "PracticeLayout.h"
#include "PracticeRenderer.h"

using namespace std::chrono_literals;

namespace {

// The seed goes both into the page's query and into the native game's options, because the two
// frames can match only when both games start from the same seed.
constexpr uint32_t kSeed = 7;

struct Comparison {
    bool found = false;  // the game's frame was on the screen
    Point origin;
    // Counts every pixel whose RGB differs across the whole frame; the count does not stop at the
    // first difference.
    long differing = 0;
    // Describes only the first differing pixel, in frame coordinates with both colours in hex.
    std::string firstDifference;
};

// Returns found as false, and compares nothing, when no frame is located or when any part of the
// kFrameWidth x kFrameHeight rectangle would fall outside the screen. This way ColourAt is only
// ever read inside the screen.
Comparison Compare(const Bitmap& screen, const std::vector<uint32_t>& expected) {
    Comparison out;
    const auto origin = PracticeBrowser::FindGameFrame(screen);
    if (!origin || origin->x < 0 || origin->y < 0 || origin->x + practice::kFrameWidth > screen.Width() ||
        origin->y + practice::kFrameHeight > screen.Height())
        return out;
    out.found = true;
    out.origin = *origin;
    for (int y = 0; y < practice::kFrameHeight; ++y)
        for (int x = 0; x < practice::kFrameWidth; ++x) {
            // expected is row-major with kFrameWidth pixels per row, so frame pixel (3, 2) is at
            // index 2 * kFrameWidth + 3.
            const uint32_t want = expected[static_cast<std::size_t>(y) * practice::kFrameWidth + x];
            // Only the low 24 bits (RGB) are compared; the screen's top byte is masked off.
            const uint32_t got = screen.ColourAt(origin->x + x, origin->y + y) & 0xFFFFFF;
            // The post-increment tests the old count, so the message is written only for the first
            // difference while every difference is still counted.
            if (want != got && out.differing++ == 0) {
                std::ostringstream text;
                text << "frame pixel (" << x << ", " << y << "): screen " << std::hex << got << ", native " << want;
                out.firstDifference = text.str();
            }
        }
    return out;
}

// Wraps the native frame in a bitmap so it can be saved beside the screenshot; the copy fills the
// bitmap only when frame holds kFrameWidth * kFrameHeight values.
Bitmap FrameBitmap(const std::vector<uint32_t>& frame) {
    Bitmap b(practice::kFrameWidth, practice::kFrameHeight);
    std::copy(frame.begin(), frame.end(), b.Data());
    return b;
}

// One parameter case: name labels the case, query is appended after the seed, and skin is the
// native game's skin that matches that query.
struct PageCase {
    const char* name;
    std::string query;  // the page's address options beside the seed
    practice::Skin skin;
};

// Makes gtest print a case as its name instead of as raw bytes.
void PrintTo(const PageCase& c, std::ostream* out) {
    *out << c.name;
}

class BrowserPixels : public ::testing::TestWithParam<PageCase> {
protected:
    // Skips the test, rather than failing it, when a needed program is absent. Otherwise it gives
    // each test its own artefact folder named after the suite and the test. The slashes in
    // parameterised names become dots, so no nested folders are made.
    void SetUp() override {
        const std::string missing = PracticeBrowser::MissingPrograms();
        if (!missing.empty()) GTEST_SKIP() << "the browser tests need:" << missing;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string folder = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : folder)
            if (c == '/') c = '.';
        m_browser = std::make_unique<PracticeBrowser>(std::string(WENZO_BINARY_DIR) + "/tests/e2e/artefacts/" + folder);
        std::string error;
        // The query always begins with the seed, and a case's own query starts with '&' to join on
        // after it, e.g. seed=7&skin=fallback.
        ASSERT_TRUE(m_browser->Start("seed=" + std::to_string(kSeed) + GetParam().query, &error)) << error;
    }

    // Captures the screen until the game area equals the native frame, or the time is up; keeps the
    // last screenshot, the native frame and the reason in the artefacts when they differ.
    Comparison ExpectShows(const practice::PracticeGame& game, const std::string& step) {
        // The native frame is rendered once; the page draws on its own schedule, so the screen is
        // polled until it matches.
        const std::vector<uint32_t> expected = practice::PracticeRenderer::RenderFrame(game);
        Comparison result;
        Bitmap screen;
        // Polls every 100 ms for up to 10 s; the first exact match returns at once and saves
        // nothing.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        do {
            screen = m_browser->Screenshot();
            result = Compare(screen, expected);
            if (result.found && result.differing == 0) return result;
            std::this_thread::sleep_for(100ms);
        } while (std::chrono::steady_clock::now() < deadline);
        // Both pictures go into the artefact folder as <step>-screen.bmp and <step>-native.bmp, so
        // they can be compared by eye.
        const std::string shot = m_browser->Save(screen, step + "-screen");
        m_browser->Save(FrameBitmap(expected), step + "-native");
        if (!result.found)
            ADD_FAILURE() << step << ": the game's frame is not wholly on the screen; see " << shot;
        else
            ADD_FAILURE() << step << ": " << result.differing << " pixels differ, first at " << result.firstDifference
                          << "; see " << shot;
        // The last comparison is returned even on failure; ADD_FAILURE marks the test failed but
        // leaves it to the caller whether to go on.
        return result;
    }

    std::unique_ptr<PracticeBrowser> m_browser;
};

}  // namespace

TEST_P(BrowserPixels, PageShowsTheNativeFramesPixelForPixel) {
    practice::GameOptions options;
    options.seed = kSeed;
    options.skin = GetParam().skin;
    practice::PracticeGame game(options);

    const Comparison start = ExpectShows(game, "start");
    // Every later click is placed relative to start.origin, so nothing after this can run without
    // an exact first match.
    ASSERT_TRUE(start.found && start.differing == 0);
    // The companion counts rounds only when the game is not in the left third of the window.
    EXPECT_GE(start.origin.x + practice::kAnchorX, PracticeBrowser::kScreenWidth / 3);

    // The centre of the side-button region in frame coordinates. The page receives it offset by
    // the frame's origin on the screen, and the native game receives it as is.
    const Point button{(practice::kSideButtonRegion.x1 + practice::kSideButtonRegion.x2) / 2,
                       (practice::kSideButtonRegion.y1 + practice::kSideButtonRegion.y2) / 2};
    m_browser->ClickAt({start.origin.x + button.x, start.origin.y + button.y});
    game.Click(button.x, button.y);
    GameTitle title;
    // The title's screen becomes play only after the page has handled the click; waiting for it
    // keeps the next comparison from seeing the start screen.
    ASSERT_TRUE(m_browser->WaitForTitle([](const GameTitle& t) { return t.screen == "play"; }, 10s, &title))
        << "the page's game stayed on " << title.screen;
    ExpectShows(game, "play");

    // The aim point for the shot is 60 pixels left of the launcher and 40 pixels below the
    // playfield's top, and the same point is used in both games.
    const Point aim{practice::kLauncherX - 60, practice::kPlayfield.y1 + 40};
    m_browser->ClickAt({start.origin.x + aim.x, start.origin.y + aim.y});
    game.Click(aim.x, aim.y);
    // Advances the native game by 200 steps of 16 ms (3.2 s) so that its shot completes; the
    // page's progress is followed through its title instead.
    for (int i = 0; i < 200; ++i) game.Advance(16);
    ASSERT_TRUE(m_browser->WaitForTitle([](const GameTitle& t) { return t.shots == 1; }, 10s, &title))
        << "the shot did not reach the page";
    ExpectShows(game, "shot");
    // The score is polled separately, because the page may update its title after its frame
    // already matched.
    EXPECT_TRUE(m_browser->WaitForTitle([&](const GameTitle& t) { return t.score == game.Score(); }, 5s, &title))
        << "page score " << title.score << ", native " << game.Score();
}

// Defines two cases: the default skin with no extra query, and the fallback skin requested by
// skin=fallback. The name lambda makes Marker and Fallback the gtest case names.
INSTANTIATE_TEST_SUITE_P(Skins, BrowserPixels,
                         ::testing::Values(PageCase{"Marker", "", practice::Skin::Marker},
                                           PageCase{"Fallback", "&skin=fallback", practice::Skin::Fallback}),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

// Checks that every field is read, that text after the screen value is dropped, and that a missing
// last field reads as 0. It also checks that a loading title, an error title, another page's title
// and a non-numeric value are all rejected.
TEST(GameTitleText, ParsesEveryFieldAndIgnoresTheBrowsersSuffix) {
    const auto t = GameTitle::Parse(
        "Vexlo · score 120 · rounds 2 · last 340 · shots 31 · tokens 5 · screen roundover - Chromium");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->score, 120);
    EXPECT_EQ(t->rounds, 2);
    EXPECT_EQ(t->lastRoundScore, 340);
    EXPECT_EQ(t->shots, 31);
    EXPECT_EQ(t->tokens, 5);
    EXPECT_EQ(t->screen, "roundover");
    // The Windows practice program's title has no "last".
    const auto windows = GameTitle::Parse("Vexlo · score 7 · rounds 0 · shots 1 · tokens 0 · screen play");
    ASSERT_TRUE(windows);
    EXPECT_EQ(windows->lastRoundScore, 0);
    for (const char* bad : {"Vexlo · loading", "Vexlo · error vexlo.wasm: HTTP 404", "New Tab - Chromium",
                            "Vexlo · score x · rounds 2 · shots 31 · tokens 5 · screen play"})
        EXPECT_FALSE(GameTitle::Parse(bad)) << bad;
}
