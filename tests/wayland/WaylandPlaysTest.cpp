#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "ChildProcess.h"
#include "GameTitle.h"
#include "HeadlessGnome.h"
#include "WaylandPracticeBrowser.h"
#include "pixels/BmpFile.h"
#include "pixels/TemplateSearch.h"
#include "platform/Platform.h"

// Wenzo on a Wayland desktop, end to end: a headless GNOME compositor, Chromium as a Wayland client
// showing the practice game, and the real wenzo program as a Wayland client that shares the screen
// through the compositor's remote-desktop interface. The test sees and clicks through a session of
// its own, and checks Wenzo's counters against the game's page title.
using namespace std::chrono_literals;

namespace {

constexpr const char* kPageQuery = "seed=11&shotsPerDrop=2";
constexpr const char* kStatusPrefix = "wenzo: status: ";

// Faces of the AutoPlay button (normal, hover, pressed), and of Stop, which it shows while playing.
const std::vector<int> kAutoPlayFaces = {150, 151, 152};
const std::vector<int> kStopFaces = {153, 154, 155};

int32_t Normalise(int value, int extent) {
    return static_cast<int32_t>((65535.0 / (extent - 1)) * value);
}

class WaylandWenzoPlays : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string missing = WaylandPracticeBrowser::MissingPrograms();
        if (!missing.empty()) GTEST_SKIP() << missing;
        m_artefacts = std::string(WENZO_BINARY_DIR) + "/tests/wayland/artefacts";
        std::error_code ignored;
        std::filesystem::remove_all(m_artefacts, ignored);
        std::filesystem::create_directories(m_artefacts, ignored);
        m_desktop = std::make_unique<HeadlessGnome>();
        if (m_desktop->Missing()) GTEST_SKIP() << m_desktop->Error();
        ASSERT_TRUE(m_desktop->Ok()) << m_desktop->Error();
        m_game = std::make_unique<WaylandPracticeBrowser>(*m_desktop, m_artefacts);
        std::string error;
        ASSERT_TRUE(m_game->Start(WENZO_PRACTICE_SERVER, kPageQuery, &error)) << error;
        setenv("WENZO_WAYLAND_SESSION", "mutter", 1);
        m_platform = CreatePlatform("wayland", &error);
        ASSERT_NE(m_platform, nullptr) << error;
        ASSERT_EQ(m_platform->StartupProblem(), "");
    }

    void TearDown() override {
        if (m_platform && HasFailure()) SaveScreen("failure");
        m_wenzo.Stop();
        m_platform.reset();
        m_game.reset();
        m_desktop.reset();
        unsetenv("WENZO_WAYLAND_SESSION");
    }

    bool ReadTitle(GameTitle& title) {
        const auto read = m_game->ReadTitle();
        if (read) title = *read;
        return read.has_value();
    }

    // With a fresh settings file, or the one the last start left.
    void StartWenzo(bool freshSettings = true) {
        const std::string config = m_artefacts + "/wenzo.ini";
        if (freshSettings) {
            std::ofstream ini(config, std::ios::trunc);
            ini << "[SPEED]\nPlaySpeed:=1\n[GENERAL]\nAlwaysHint:=1\nMinimizeToTray:=0\nAlwaysOnTop:=1\n"
                   "[AUTO-PLAY]\nAlwaysPlayAgain:=1\nPlayTime:=6\n[SOUND]\nPlaySoundOnStart2:=0\nSoundFile:=\n";
        }
        m_wenzoLog = m_artefacts + (freshSettings ? "/wenzo.log" : "/wenzo-restarted.log");
        std::error_code ignored;
        std::filesystem::remove(m_wenzoLog, ignored);
        m_statsPath = m_artefacts + "/wenzo-stats.csv";
        // No --platform: the Wayland session alone chooses the backend.
        ASSERT_TRUE(
            m_desktop->StartClient(m_wenzo,
                                   {WENZO_PROGRAM, "--config", config, "--stats-log", m_statsPath, "--trace-status",
                                    "--ticker-url", "http://127.0.0.1:1/tickertext/ticker.txt"},
                                   m_wenzoLog, {"QT_QPA_PLATFORM=wayland", "WENZO_WAYLAND_SESSION=mutter"}));
    }

    std::vector<std::string> StatusTexts() {
        std::vector<std::string> texts;
        std::istringstream log(ReadTextFile(m_wenzoLog));
        std::string line;
        while (std::getline(log, line))
            if (line.starts_with(kStatusPrefix)) texts.push_back(line.substr(std::string_view(kStatusPrefix).size()));
        return texts;
    }

    // Rounds, score and high score of each line of the stats file.
    std::vector<std::array<int, 3>> Stats() {
        std::vector<std::array<int, 3>> lines;
        std::istringstream in(ReadTextFile(m_statsPath));
        std::string line;
        while (std::getline(in, line)) {
            int rounds = 0, score = 0, tokens = 0, high = 0, total = 0;
            const auto comma = line.find(',');
            if (comma != std::string::npos &&
                std::sscanf(line.c_str() + comma + 1, "%d,%d,%d,%d,%d", &rounds, &score, &tokens, &high, &total) == 5)
                lines.push_back({rounds, score, high});
        }
        return lines;
    }

    // Centre of one of the faces on the screen.
    std::optional<Point> FindFace(const std::vector<int>& ids) {
        const Size size = m_platform->ScreenSize();
        const Bitmap screen = m_platform->CaptureScreen({0, 0, size.width, size.height});
        for (const int id : ids) {
            const BitmapPtr face = LoadResourceBitmap(id);
            Point centre;
            if (face && FindTemplate(&screen, face.get(), centre)) return centre;
        }
        return std::nullopt;
    }

    void Click(Point p) {
        const Size size = m_platform->ScreenSize();
        m_platform->SendInput({InputRecord::Mouse(InputFlags::kMouseMove | InputFlags::kMouseAbsolute,
                                                  Normalise(p.x, size.width), Normalise(p.y, size.height))});
        std::this_thread::sleep_for(50ms);
        m_platform->SendInput({InputRecord::Mouse(InputFlags::kMouseLeftDown)});
        std::this_thread::sleep_for(30ms);
        m_platform->SendInput({InputRecord::Mouse(InputFlags::kMouseLeftUp)});
    }

    std::string SaveScreen(const std::string& name) {
        const Size size = m_platform->ScreenSize();
        const std::string path = m_artefacts + "/" + name + ".bmp";
        const Bitmap screen = m_platform->CaptureScreen({0, 0, size.width, size.height});
        SaveBitmapAsBmp(&screen, path);
        return path;
    }

    std::string m_artefacts;
    std::string m_wenzoLog;
    std::string m_statsPath;
    std::unique_ptr<HeadlessGnome> m_desktop;
    std::unique_ptr<WaylandPracticeBrowser> m_game;
    std::unique_ptr<Platform> m_platform;
    ChildProcess m_wenzo;
};

// Mutter's own interfaces ask no one and hand out no restore token, so every start goes straight to
// the game, and nothing is written to the settings file's [Desktop] section (the portal's token goes
// there where the desktop remembers a choice).
TEST_F(WaylandWenzoPlays, FindsTheGameAndFindsItAgainAfterARestartWithoutADialog) {
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        ASSERT_NO_FATAL_FAILURE(StartWenzo(start == 1));
        ASSERT_TRUE(WaitUntil(
            [&] {
                const auto texts = StatusTexts();
                return (!texts.empty() && texts.back() == "Monitoring game...") || !m_wenzo.Running();
            },
            60s))
            << "Wenzo did not find the game; log:\n"
            << ReadTextFile(m_wenzoLog);
        EXPECT_TRUE(m_wenzo.Running());
        // Ended by its id with SIGTERM, which Wenzo takes as the user's Ctrl+C.
        m_wenzo.Stop(10s);
        const std::string settings = ReadTextFile(m_artefacts + "/wenzo.ini");
        EXPECT_EQ(settings.find("ScreenShareToken"), std::string::npos) << settings;
        EXPECT_NE(settings.find("PlaySpeed:=1"), std::string::npos) << "the described settings stay:\n" << settings;
    }
    for (const std::string& text : StatusTexts()) EXPECT_EQ(text.find("not allowed"), std::string::npos) << text;
}

TEST_F(WaylandWenzoPlays, FindsTheGameAndAutoPlayPlaysTwoRoundsCountedAsTheGameCountsThem) {
    ASSERT_NO_FATAL_FAILURE(StartWenzo());
    ASSERT_TRUE(WaitUntil(
        [&] {
            const auto texts = StatusTexts();
            return (!texts.empty() && texts.back() == "Monitoring game...") || !m_wenzo.Running();
        },
        60s))
        << "Wenzo did not find the game; log:\n"
        << ReadTextFile(m_wenzoLog);
    ASSERT_TRUE(m_wenzo.Running()) << ReadTextFile(m_wenzoLog);

    std::optional<Point> autoPlay;
    ASSERT_TRUE(WaitUntil([&] { return (autoPlay = FindFace(kAutoPlayFaces)).has_value(); }, 20s))
        << "Wenzo's AutoPlay button is not on the screen (" << SaveScreen("no-button") << ")";
    Click(*autoPlay);
    ASSERT_TRUE(WaitUntil([&] { return FindFace(kStopFaces).has_value(); }, 10s)) << "auto-play did not start";

    std::map<int, int> roundScores;
    GameTitle title;
    bool saved = false;
    // The game's screens as they changed, with the time: what a failure report shows.
    std::string history;
    std::string lastScreen;
    const auto observe = [&] {
        if (!ReadTitle(title)) return false;
        const std::string screen = title.screen + " " + std::to_string(title.rounds);
        if (screen != lastScreen) {
            lastScreen = screen;
            const std::time_t now = std::time(nullptr);
            char clock[16];
            std::strftime(clock, sizeof clock, "%H:%M:%S", std::gmtime(&now));
            history += std::string("  ") + clock + ": " + title.screen + ", rounds " + std::to_string(title.rounds) +
                       ", shots " + std::to_string(title.shots) + "\n";
        }
        // The title keeps a round's final score until the next round ends, so it is read after the
        // fact rather than caught on the short round-over screens.
        if (title.rounds > 0) roundScores[title.rounds] = title.lastRoundScore;
        if (!saved && title.shots >= 6 && title.screen == "play") {
            saved = true;
            SaveScreen("wenzo-playing");
        }
        return true;
    };
    const bool twoRounds = WaitUntil(
        [&] { return observe() && title.rounds >= 2 && title.screen == "play" && Stats().size() >= 2; }, 240s, 50ms);
    ASSERT_TRUE(twoRounds) << "after 240 s the game shows " << title.screen << " after " << title.rounds
                           << " rounds and " << title.shots << " shots; Wenzo counted " << Stats().size()
                           << "; the game's screens:\n"
                           << history << "Wenzo's counts:\n"
                           << ReadTextFile(m_statsPath);

    std::cerr << "the game's screens:\n" << history << "Wenzo's counts:\n" << ReadTextFile(m_statsPath);
    // Wenzo moves the same pointer while it plays: a click of the test's may land elsewhere, so it
    // is tried again (only once the button still shows Stop a while later).
    bool stopped = false;
    for (int attempt = 0; attempt < 5 && !stopped; ++attempt) {
        const std::optional<Point> stop = FindFace(kStopFaces);
        if (!stop) break;
        Click(*stop);
        stopped = WaitUntil([&] { return FindFace(kAutoPlayFaces).has_value(); }, 3s);
    }
    EXPECT_TRUE(stopped) << "auto-play did not stop";
    // A shot already flying may still end a round; Wenzo's monitoring counts it within a tick or two.
    std::vector<std::array<int, 3>> stats;
    WaitUntil(
        [&] {
            stats = Stats();
            return observe() && !stats.empty() && stats.back()[0] == title.rounds;
        },
        5s, 50ms);
    ASSERT_FALSE(stats.empty());
    EXPECT_EQ(stats.back()[0], title.rounds);
    int best = 0;
    for (const auto& [round, score] : roundScores) best = std::max(best, score);
    EXPECT_EQ(stats.back()[2], best);
    for (const auto& line : stats) {
        SCOPED_TRACE("round " + std::to_string(line[0]));
        ASSERT_TRUE(roundScores.contains(line[0]));
        EXPECT_EQ(line[1], roundScores[line[0]]);
    }
}

}  // namespace
