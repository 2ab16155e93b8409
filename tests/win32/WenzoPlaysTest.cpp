#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <thread>

#include "CountersCheck.h"
#include "PracticeProgram.h"
#include "WenzoProgram.h"
#include "pixels/BmpFile.h"

using namespace std::chrono_literals;

// wenzo.exe playing vexlo-practice.exe under Wine, as a Windows user would have it: both programs
// started as they are installed, Wenzo's buttons pressed by SendInput, the game's state read from
// its title only to check what Wenzo did.
namespace {

// A quick ceiling, so that rounds end within a few dozen shots.
const std::vector<std::string> kGameArguments = {"--seed", "11", "--shots-per-drop", "2"};
// Where Wenzo's window goes: left of the centred game.
constexpr Point kWenzoPlace{40, 300};

std::string Joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& t : texts) out += (out.empty() ? "\"" : ", \"") + t + "\"";
    return out.empty() ? "none" : out;
}

Point Centre(const Rect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class WenzoPlaysPractice : public ::testing::Test {
protected:
    void SetUp() override {
        m_platform = CreatePlatform("win32");
        ASSERT_TRUE(m_platform);
        SetCurrentPlatform(m_platform.get());
        m_name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::error_code ec;
        std::filesystem::create_directories(kArtefacts, ec);
        m_wenzo = std::make_unique<WenzoProgram>(kArtefacts, m_name);
    }

    void TearDown() override {
        if (HasFailure()) {
            const Size screen = CurrentPlatform().ScreenSize();
            const Bitmap shot = CurrentPlatform().CaptureScreen({0, 0, screen.width, screen.height});
            SaveBitmapAsBmp(&shot, std::string(kArtefacts) + "/" + m_name + "-failure.bmp");
            Rect r;
            const WindowHandle w = m_wenzo->Window();
            const bool known = CurrentPlatform().WindowRect(w, r);
            std::cerr << "screenshot: " << kArtefacts << "/" << m_name
                      << "-failure.bmp; Wenzo's trace: " << m_wenzo->TracePath() << "\nWenzo's window: "
                      << (known ? std::to_string(r.left) + "," + std::to_string(r.top) + " " +
                                      std::to_string(r.Width()) + "x" + std::to_string(r.Height())
                                : std::string("gone"))
                      << (CurrentPlatform().IsWindowVisible(w) ? ", visible" : ", hidden")
                      << (CurrentPlatform().IsMinimized(w) ? ", minimised" : "")
                      << (CurrentPlatform().ForegroundWindow() == w ? ", in front" : "") << "\n";
            if (const auto status = m_wenzo->ExitStatus())
                std::cerr << "Wenzo ended with status 0x" << std::hex << *status << std::dec << "\n";
        }
        // Whatever happened, nothing of this test stays running or held.
        m_wenzo->Stop();
        m_game.Stop();
        CurrentPlatform().SendInput({InputRecord::Mouse(InputFlags::kMouseLeftUp)});
        SetCurrentPlatform(nullptr);
    }

    void StartGame() {
        std::string error;
        ASSERT_TRUE(m_game.Start(kGameArguments, 30s, &error)) << "vexlo-practice.exe: " << error;
    }

    void StartWenzo(const WenzoSettings& settings) {
        std::string error;
        ASSERT_TRUE(m_wenzo->Start(settings, kWenzoPlace, &error)) << error;
    }

    void ExpectMonitoring(std::chrono::milliseconds timeout) {
        EXPECT_TRUE(m_wenzo->WaitForStatus("Monitoring game...", timeout))
            << "status texts so far: " << Joined(m_wenzo->StatusTexts());
    }

    GameTitle Title() {
        GameTitle title;
        m_game.WaitForState([](const GameTitle&) { return true; }, 2s, &title);
        return title;
    }

    // Escape on Wenzo's window ends it with status 0.
    void CloseWithEscape() {
        int status = -1;
        ASSERT_TRUE(m_wenzo->CloseWithEscape(15s, &status)) << "Wenzo still runs 15 s after Escape";
        EXPECT_EQ(status, 0);
        EXPECT_FALSE(m_wenzo->Running());
    }

    static constexpr const char* kArtefacts = "artefacts/WenzoPlaysPractice";
    std::unique_ptr<Platform> m_platform;
    std::string m_name;
    std::unique_ptr<WenzoProgram> m_wenzo;
    PracticeProgram m_game;
};

}  // namespace

TEST_F(WenzoPlaysPractice, StatusGoesFromSearchingToMonitoringWhenTheGameComesIntoView) {
    // The game's window is there, but its frame off the right edge of the screen: Wenzo has a
    // window to look into and no game area in it.
    ASSERT_NO_FATAL_FAILURE(StartGame());
    const Point home = m_game.FrameOrigin();
    const Size screen = CurrentPlatform().ScreenSize();
    ASSERT_TRUE(m_game.MoveFrameTo({screen.width - 100, home.y}));
    WenzoSettings settings;
    settings.alwaysHint = true;
    ASSERT_NO_FATAL_FAILURE(StartWenzo(settings));
    // The Windows program says it in lower case while a page zoom would still be reset.
    EXPECT_TRUE(m_wenzo->WaitForStatus("searching for game area", 20s, true))
        << "status texts so far: " << Joined(m_wenzo->StatusTexts());
    ASSERT_TRUE(m_game.MoveFrameTo(home));
    ExpectMonitoring(20s);
    const auto texts = m_wenzo->StatusTexts();
    const auto searching = std::find_if(texts.begin(), texts.end(), [](const std::string& t) {
        return t == "searching for game area" || t == "Searching for game area";
    });
    EXPECT_TRUE(searching != texts.end() && std::find(searching, texts.end(), "Monitoring game...") != texts.end())
        << Joined(texts);
    CloseWithEscape();
}

TEST_F(WenzoPlaysPractice, PlayHintPlaysOneShotAndAHeldButtonStopsAutoPlay) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    WenzoSettings settings;
    settings.alwaysHint = false;
    ASSERT_NO_FATAL_FAILURE(StartWenzo(settings));
    ExpectMonitoring(20s);

    // On the start screen the one action is the start button.
    m_wenzo->Click(WenzoProgram::Button::PlayHint);
    GameTitle title;
    ASSERT_TRUE(m_game.WaitForState([](const GameTitle& t) { return t.screen == "play"; }, 15s, &title))
        << "Play Hint did not start the game; it shows " << title.screen;
    EXPECT_EQ(title.shots, 0);

    m_wenzo->Click(WenzoProgram::Button::PlayHint);
    ASSERT_TRUE(m_game.WaitForState([](const GameTitle& t) { return t.shots >= 1; }, 20s, &title))
        << "Play Hint did not shoot";
    std::this_thread::sleep_for(3s);
    EXPECT_EQ(Title().shots, 1) << "Play Hint played more than one shot";

    m_wenzo->Click(WenzoProgram::Button::AutoPlay);
    ASSERT_TRUE(m_game.WaitForState([](const GameTitle& t) { return t.shots >= 3; }, 30s, &title))
        << "auto-play did not shoot";
    EXPECT_EQ(m_wenzo->CurrentAutoPlayFace(), WenzoProgram::AutoPlayFace::Stop);

    // Hold the button still on Wenzo's board display (not on AutoPlay). Auto-play looks at the button
    // only on its ticks, about 0.6 s apart, and the first tick that sees it held here restarts the wait:
    // the stop comes 3 to about 4.2 s into the hold, never before 3 s.
    const Rect display = m_wenzo->ClientRect(WenzoProgram::kDisplay.left, WenzoProgram::kDisplay.top,
                                             WenzoProgram::kDisplay.Width(), WenzoProgram::kDisplay.Height());
    m_wenzo->Press(Centre(display));
    std::this_thread::sleep_for(2500ms);
    EXPECT_EQ(m_wenzo->CurrentAutoPlayFace(), WenzoProgram::AutoPlayFace::Stop)
        << "auto-play stopped before the button was held 3 s";
    const bool stopped = WenzoProgram::WaitUntil(
        [&] { return m_wenzo->CurrentAutoPlayFace() == WenzoProgram::AutoPlayFace::AutoPlay; }, 4s);
    const Size screen = CurrentPlatform().ScreenSize();
    const Bitmap held = CurrentPlatform().CaptureScreen({0, 0, screen.width, screen.height});
    m_wenzo->Release();
    EXPECT_TRUE(stopped) << "the AutoPlay button still shows Stop after a 6.5 s hold; the screen as the button was "
                            "let go: "
                         << (SaveBitmapAsBmp(&held, std::string(kArtefacts) + "/" + m_name + "-held.bmp")
                                 ? m_name + "-held.bmp"
                                 : "");
    // A shot already on its way lands; after that nothing more is played.
    std::this_thread::sleep_for(1s);
    const int shotsAfterStop = Title().shots;
    std::this_thread::sleep_for(3s);
    EXPECT_EQ(Title().shots, shotsAfterStop) << "auto-play kept shooting after the held button";
    CloseWithEscape();
}

TEST_F(WenzoPlaysPractice, AutoPlayPlaysTwoWholeRoundsAndCountsThemAsTheGameDoes) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    WenzoSettings settings;
    settings.alwaysHint = true;
    ASSERT_NO_FATAL_FAILURE(StartWenzo(settings));
    ExpectMonitoring(20s);
    m_wenzo->Click(WenzoProgram::Button::AutoPlay);

    // The game's own score of each round, read off its title while the round-over screens show.
    std::map<int, int> roundScores;
    GameTitle title;
    const auto observe = [&] {
        const auto t = m_game.State();
        if (!t) return false;
        title = *t;
        if (t->screen == "roundover" || t->screen == "bonus") roundScores[t->rounds] = t->score;
        return true;
    };
    const bool twoRounds = WenzoProgram::WaitUntil(
        [&] {
            // Two rounds over, and the next one started by "play again" and the arrow button.
            return observe() && title.rounds >= 2 && title.screen == "play" && m_wenzo->Stats().size() >= 2;
        },
        180s, 50ms);
    ASSERT_TRUE(twoRounds) << "after 180 s the game shows " << title.screen << " after " << title.rounds
                           << " rounds and " << title.shots << " shots; Wenzo counted " << m_wenzo->Stats().size();

    // Kept for a person to look at: Wenzo in the middle of playing.
    const Size screen = CurrentPlatform().ScreenSize();
    const Bitmap playing = CurrentPlatform().CaptureScreen({0, 0, screen.width, screen.height});
    SaveBitmapAsBmp(&playing, std::string(kArtefacts) + "/" + m_name + "-playing.bmp");

    StopAutoPlayAndCompareCounters(*m_wenzo, observe, title.rounds, roundScores);
    CloseWithEscape();
}
