#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <thread>

#include "CountersCheck.h"
#include "CoverWindow.h"
#include "LocalHttpServer.h"
#include "PracticeBrowser.h"
#include "PracticeLayout.h"
#include "WenzoProcess.h"
#include "control/PlayControl.h"
#include "platform/x11/X11Platform.h"

using namespace std::chrono_literals;

namespace {

// The page's game: a quick ceiling, so that rounds end within a few dozen shots.
constexpr const char* kPageQuery = "seed=11&shotsPerDrop=2";
// Where Wenzo's window goes: left of the centred game, below the browser's own bars.
constexpr Point kWenzoPlace{40, 300};
// A point on the page's header, away from the game: a click there only brings the browser to the front.
constexpr Point kPageHeader{300, 130};

constexpr int kVkF5 = 0x74;
constexpr int kVkNumpadAdd = 0x6B;

// The hint mark's red (bitmap 158), 0x00RRGGBB.
constexpr uint32_t kHintRed = 0xE01818;
constexpr uint32_t kWhite = 0xFFFFFF;

int CountColour(const Bitmap& picture, uint32_t colour) {
    int n = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) n += (picture.ColourAt(x, y) & 0xFFFFFF) == colour;
    return n;
}

bool SamePixels(const Bitmap& a, const Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if ((a.ColourAt(x, y) & 0xFFFFFF) != (b.ColourAt(x, y) & 0xFFFFFF)) return false;
    return true;
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& t : texts) out += (out.empty() ? "\"" : ", \"") + t + "\"";
    return out.empty() ? "none" : out;
}

// One desktop with Chromium showing the game serves the whole suite; each test starts its own
// Wenzo and reloads the page when it needs a fresh game. A suite per screen size.
template <int ScreenWidth, int ScreenHeight>
class WenzoOnDesktop : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::string missing = PracticeBrowser::MissingPrograms();
        if (!missing.empty()) {
            s_skip = "the browser tests need:" + missing;
            return;
        }
        const std::string suite = ::testing::UnitTest::GetInstance()->current_test_suite()->name();
        s_desktop = std::make_unique<PracticeBrowser>(std::string(WENZO_BINARY_DIR) + "/tests/e2e/artefacts/" + suite);
        std::string error;
        BrowserSetup setup;
        setup.screenWidth = ScreenWidth;
        setup.screenHeight = ScreenHeight;
        if (!s_desktop->Start(setup, kPageQuery, &error)) s_startError = error;
    }

    static void TearDownTestSuite() { s_desktop.reset(); }

    void SetUp() override {
        if (!s_skip.empty()) GTEST_SKIP() << s_skip;
        ASSERT_TRUE(s_startError.empty()) << s_startError;
        m_name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_wenzo = std::make_unique<WenzoProcess>(Desktop(), Desktop().Artefacts(), m_name);
    }

    void TearDown() override {
        if (!m_wenzo) return;
        if (HasFailure()) {
            const std::string shot = Desktop().Save(Desktop().Screenshot(), m_name + "-failure");
            std::cerr << "screenshot: " << shot << "\nWenzo's log: " << m_wenzo->LogPath() << "\n";
        }
        // Whatever happened, nothing of this test stays running.
        m_wenzo->Stop();
        Desktop().Platform().SendInput({InputRecord::Mouse(InputFlags::kMouseLeftUp)});
    }

    static PracticeBrowser& Desktop() { return *s_desktop; }

    // The browser to the front, as a click on its page does.
    void FocusBrowser() {
        Desktop().ClickAt(kPageHeader);
        const WindowHandle browser = Desktop().BrowserWindow();
        WenzoProcess::WaitUntil([&] { return Desktop().Platform().ForegroundWindow() == browser; }, 5s);
    }

    // Reloads the page at its normal size: the game starts over on its start screen.
    void FreshGame() {
        FocusBrowser();
        Desktop().PressKeys(VirtualKey::kControl, {VirtualKey::kDigit0});
        Desktop().PressKeys(0, {kVkF5});
        // A fresh game looks like the old one on its start screen: wait for the reload to be seen (the
        // title or the game gone for a moment) before waiting for the game to come back.
        WenzoProcess::WaitUntil(
            [] {
                return !Desktop().ReadTitle().has_value() ||
                       !PracticeBrowser::FindGameFrame(Desktop().Screenshot()).has_value();
            },
            3s, 10ms);
        GameTitle title;
        ASSERT_TRUE(Desktop().WaitForTitle(
            [](const GameTitle& t) { return t.screen == "start" && t.rounds == 0 && t.shots == 0; }, 30s, &title))
            << "the reloaded page shows " << title.screen << " after " << title.shots << " shots";
        // The page's frame is placed once the game runs; let it settle on whole pixels.
        ASSERT_TRUE(WenzoProcess::WaitUntil(
            [] { return PracticeBrowser::FindGameFrame(Desktop().Screenshot()).has_value(); }, 10s))
            << "the reloaded page does not show the game";
    }

    void StartWenzo(const WenzoSettings& settings, const std::string& tickerUrl = {}) {
        std::string error;
        ASSERT_TRUE(m_wenzo->Start(settings, tickerUrl, kWenzoPlace, &error)) << error;
    }

    void ExpectMonitoring(std::chrono::milliseconds timeout) {
        EXPECT_TRUE(m_wenzo->WaitForStatus("Monitoring game...", timeout))
            << "status texts so far: " << Joined(m_wenzo->StatusTexts());
    }

    // Escape on Wenzo's window ends it with status 0.
    void CloseWithEscape() {
        int status = -1;
        ASSERT_TRUE(m_wenzo->CloseWithEscape(15s, &status)) << "Wenzo still runs 15 s after Escape";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
        EXPECT_FALSE(m_wenzo->Running());
    }

    Point Centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    // Auto-play from the start screen until two rounds are over and the third has begun; then Wenzo's
    // counters (its statistics lines) must be the game's own, as its title shows them. All along, the
    // status line may not say "Playing..." for more than 15 s while the game's shot count stands still.
    void PlayTwoRoundsAndCompareCounters() {
        ASSERT_NO_FATAL_FAILURE(FreshGame());
        WenzoSettings settings;
        settings.alwaysHint = true;
        ASSERT_NO_FATAL_FAILURE(StartWenzo(settings));
        ExpectMonitoring(15s);
        m_wenzo->Click(WenzoProcess::Button::AutoPlay);

        // The game's own score of each round, read off its title while the round-over screens show.
        std::map<int, int> roundScores;
        GameTitle title;
        auto shotAt = std::chrono::steady_clock::now();
        auto playingSince = shotAt;
        std::chrono::steady_clock::duration longestStillPlaying{};
        int shots = 0;
        const auto observe = [&] {
            const auto t = Desktop().ReadTitle();
            if (!t) return false;
            title = *t;
            if (t->screen == "roundover" || t->screen == "bonus") roundScores[t->rounds] = t->score;
            const auto now = std::chrono::steady_clock::now();
            if (t->shots != shots) {
                shots = t->shots;
                shotAt = now;
            }
            const auto texts = m_wenzo->StatusTexts();
            if (texts.empty() || texts.back() != "Playing...") playingSince = now;
            longestStillPlaying = std::max(longestStillPlaying, now - std::max(shotAt, playingSince));
            return true;
        };
        const bool twoRounds = WenzoProcess::WaitUntil(
            [&] {
                // Two rounds over, and the next one started by "play again" and the arrow button.
                return observe() && title.rounds >= 2 && title.screen == "play" && m_wenzo->Stats().size() >= 2;
            },
            150s, 50ms);
        ASSERT_TRUE(twoRounds) << "after 150 s the game shows " << title.screen << " after " << title.rounds
                               << " rounds and " << title.shots << " shots; Wenzo counted " << m_wenzo->Stats().size()
                               << "; status texts " << Joined(m_wenzo->StatusTexts());
        EXPECT_LE(longestStillPlaying, 15s + 1s)
            << "\"Playing...\" with no shot for "
            << std::chrono::duration_cast<std::chrono::milliseconds>(longestStillPlaying).count() << " ms";

        StopAutoPlayAndCompareCounters(*m_wenzo, observe, title.rounds, roundScores);
        const auto texts = m_wenzo->StatusTexts();
        EXPECT_EQ(std::find(texts.begin(), texts.end(), std::string(PlayControl::kDoesNotFitText)), texts.end())
            << "the game fits this screen: " << Joined(texts);
        CloseWithEscape();
    }

    static inline std::unique_ptr<PracticeBrowser> s_desktop;
    static inline std::string s_skip;
    static inline std::string s_startError;
    std::string m_name;
    std::unique_ptr<WenzoProcess> m_wenzo;
};

class WenzoPlays : public WenzoOnDesktop<1920, 1200> {};
// The most common screen, with the browser filling it: the page with the whole game fits below the
// browser's own bars.
class WenzoPlaysFullHd : public WenzoOnDesktop<1920, 1080> {};

}  // namespace

TEST_F(WenzoPlays, StatusGoesFromSearchingToMonitoringAndAlwaysHintMarksTheBoard) {
    ASSERT_NO_FATAL_FAILURE(FreshGame());
    const auto frame = PracticeBrowser::FindGameFrame(Desktop().Screenshot());
    ASSERT_TRUE(frame);
    {
        // Another window over the game: Wenzo sees the browser but not the game in it.
        CoverWindow cover(Desktop().DisplayName(), frame->x - 20, frame->y - 20, practice::kFrameWidth + 40,
                          practice::kFrameHeight + 40);
        ASSERT_TRUE(cover.Ok());
        WenzoSettings settings;
        settings.alwaysHint = true;
        ASSERT_NO_FATAL_FAILURE(StartWenzo(settings));
        FocusBrowser();
        // The zoom reset waits 3 s with the browser in front; after it the status says so plainly.
        EXPECT_TRUE(m_wenzo->WaitForStatus("Searching for game area", 20s))
            << "status texts so far: " << Joined(m_wenzo->StatusTexts());
    }
    ExpectMonitoring(15s);
    const auto texts = m_wenzo->StatusTexts();
    const auto searching = std::find(texts.begin(), texts.end(), "Searching for game area");
    EXPECT_TRUE(searching != texts.end() && std::find(searching, texts.end(), "Monitoring game...") != texts.end())
        << Joined(texts);

    // The start screen's hint is its start button; the mark blinks, so look a few times.
    const Rect display = m_wenzo->ClientRect(WenzoProcess::kDisplay.left, WenzoProcess::kDisplay.top,
                                             WenzoProcess::kDisplay.Width(), WenzoProcess::kDisplay.Height());
    int most = 0;
    Bitmap seen;
    WenzoProcess::WaitUntil(
        [&] {
            Bitmap picture = Desktop().Platform().CaptureScreen(display);
            const int red = CountColour(picture, kHintRed);
            if (red > most) {
                most = red;
                seen = std::move(picture);
            }
            return most >= 60;
        },
        10s, 150ms);
    EXPECT_GE(most, 60) << "the board display shows no hint mark; see "
                        << Desktop().Save(Desktop().Platform().CaptureScreen(display), m_name + "-display");
    CloseWithEscape();
}

TEST_F(WenzoPlays, PageZoomedBeforeStartIsResetAndTheGameFound) {
    ASSERT_NO_FATAL_FAILURE(FreshGame());
    Desktop().PressKeys(VirtualKey::kControl, {kVkNumpadAdd, kVkNumpadAdd});  // 110 %, then 125 %
    ASSERT_TRUE(WenzoProcess::WaitUntil(
        [] { return !PracticeBrowser::FindGameFrame(Desktop().Screenshot()).has_value(); }, 10s))
        << "the page did not zoom";
    Desktop().Save(Desktop().Screenshot(), m_name + "-zoomed");

    WenzoSettings settings;
    settings.alwaysHint = false;
    ASSERT_NO_FATAL_FAILURE(StartWenzo(settings));
    // The browser in front, as the user brings it; Wenzo sees the game drawn at 125 % and resets the
    // zoom at once, saying so.
    FocusBrowser();
    EXPECT_TRUE(WenzoProcess::WaitUntil(
        [] { return PracticeBrowser::FindGameFrame(Desktop().Screenshot()).has_value(); }, 20s, 250ms))
        << "the page is still zoomed";
    ExpectMonitoring(10s);
    const auto texts = m_wenzo->StatusTexts();
    EXPECT_TRUE(!texts.empty() && texts.front() == "Game at 125 %: zooming") << Joined(texts);

    // Found where it really is now: its one action presses the game's start button. The anchor seen
    // on the zoomed page is dropped within one round of searches (3 s).
    std::this_thread::sleep_for(3500ms);
    m_wenzo->Click(WenzoProcess::Button::PlayHint);
    GameTitle title;
    EXPECT_TRUE(Desktop().WaitForTitle([](const GameTitle& t) { return t.screen == "play"; }, 15s, &title))
        << "Play Hint did not start the game; it shows " << title.screen;
    CloseWithEscape();
}

TEST_F(WenzoPlays, PlayHintPlaysOneActionAndAHeldButtonStopsAutoPlay) {
    ASSERT_NO_FATAL_FAILURE(FreshGame());
    WenzoSettings settings;
    settings.alwaysHint = false;
    ASSERT_NO_FATAL_FAILURE(StartWenzo(settings));
    ExpectMonitoring(15s);

    // On the start screen the one action is the start button.
    m_wenzo->Click(WenzoProcess::Button::PlayHint);
    GameTitle title;
    ASSERT_TRUE(Desktop().WaitForTitle([](const GameTitle& t) { return t.screen == "play"; }, 15s, &title))
        << "Play Hint did not start the game; it shows " << title.screen;
    EXPECT_EQ(title.shots, 0);

    m_wenzo->Click(WenzoProcess::Button::PlayHint);
    ASSERT_TRUE(Desktop().WaitForTitle([](const GameTitle& t) { return t.shots >= 1; }, 20s, &title))
        << "Play Hint did not shoot";
    std::this_thread::sleep_for(3s);
    ASSERT_TRUE(Desktop().WaitForTitle([](const GameTitle&) { return true; }, 2s, &title));
    EXPECT_EQ(title.shots, 1) << "Play Hint played more than one shot";

    m_wenzo->Click(WenzoProcess::Button::AutoPlay);
    ASSERT_TRUE(Desktop().WaitForTitle([](const GameTitle& t) { return t.shots >= 3; }, 30s, &title))
        << "auto-play did not shoot";
    EXPECT_EQ(m_wenzo->CurrentAutoPlayFace(), WenzoProcess::AutoPlayFace::Stop);

    // Hold the button still on Wenzo's board display (not on AutoPlay). Auto-play looks at the button
    // only on its ticks, about 0.6 s apart, and the first tick that sees it held here restarts the wait:
    // the stop comes 3 to about 4.2 s into the hold, never before 3 s.
    const Rect display = m_wenzo->ClientRect(WenzoProcess::kDisplay.left, WenzoProcess::kDisplay.top,
                                             WenzoProcess::kDisplay.Width(), WenzoProcess::kDisplay.Height());
    m_wenzo->Press(Centre(display));
    std::this_thread::sleep_for(2500ms);
    EXPECT_EQ(m_wenzo->CurrentAutoPlayFace(), WenzoProcess::AutoPlayFace::Stop)
        << "auto-play stopped before the button was held 3 s";
    const bool stopped = WenzoProcess::WaitUntil(
        [&] { return m_wenzo->CurrentAutoPlayFace() == WenzoProcess::AutoPlayFace::AutoPlay; }, 4s);
    m_wenzo->Release();
    EXPECT_TRUE(stopped) << "the AutoPlay button still shows Stop after a 6.5 s hold";
    ASSERT_TRUE(Desktop().WaitForTitle([](const GameTitle&) { return true; }, 2s, &title));
    const int shotsAfterStop = title.shots;
    std::this_thread::sleep_for(3s);
    ASSERT_TRUE(Desktop().WaitForTitle([](const GameTitle&) { return true; }, 2s, &title));
    EXPECT_EQ(title.shots, shotsAfterStop) << "auto-play kept shooting after the held button";
    CloseWithEscape();
}

TEST_F(WenzoPlays, AutoPlayPlaysWholeRoundsAndCountsThemAsTheGameDoes) {
    PlayTwoRoundsAndCompareCounters();
}

TEST_F(WenzoPlaysFullHd, AutoPlayPlaysWholeRoundsAndCountsThemAsTheGameDoes) {
    PlayTwoRoundsAndCompareCounters();
}

TEST_F(WenzoPlays, NewsFromTheTickerFileScrollInTheStrip) {
    const std::string news =
        "1/1/2020 9:00 AM\r\n12/31/2999 11:00 PM\r\n5\r\nALL\r\nPractice news: Wenzo plays Vexlo in the browser\r\n";
    LocalHttpServer server([&](LocalHttpServer&, int fd, const std::string& path) {
        LocalHttpServer::Send(fd, path == "/tickertext/ticker.txt" ? LocalHttpServer::Response("200 OK", news)
                                                                   : LocalHttpServer::Response("404 Not Found", ""));
    });
    ASSERT_NE(server.Port(), 0);
    WenzoSettings settings;
    settings.alwaysHint = false;
    ASSERT_NO_FATAL_FAILURE(StartWenzo(settings, server.Url()));

    // The strip at the bottom right of the window: white text on red.
    const Rect strip = m_wenzo->ClientRect(227 - 75, 328 - 17, 71, 14);
    Bitmap first;
    ASSERT_TRUE(WenzoProcess::WaitUntil(
        [&] {
            first = Desktop().Platform().CaptureScreen(strip);
            return CountColour(first, kWhite) >= 5;
        },
        20s, 200ms))
        << "no news text in the strip; see " << Desktop().Save(first, m_name + "-strip");
    Bitmap second;
    EXPECT_TRUE(WenzoProcess::WaitUntil(
        [&] {
            second = Desktop().Platform().CaptureScreen(strip);
            return !SamePixels(first, second) && CountColour(second, kWhite) >= 5;
        },
        5s, 250ms))
        << "the news do not move; see " << Desktop().Save(second, m_name + "-strip");
    CloseWithEscape();
}
