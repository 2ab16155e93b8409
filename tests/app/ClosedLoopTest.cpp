// The whole loop through the real main window: the simulated desktop shows the practice game, the
// window's own timers run on virtual time, and the test presses the window's buttons as a user would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ConfigFolder.h"
#include "PlayFixture.h"
#include "app/CBaseTemplateDlg.h"
#include "shell/MessageIds.h"
#include "settings/CConfig.h"
#include "ticker/TickerDownload.h"
#include "ui/CBitmapBtn.h"
#include "ui/ResourceImage.h"

namespace {

using practice::Screen;

// True when the hint mark's own pixels (all but its white, transparent ones) sit centred on p.
bool MarkShownAt(const QImage& display, QPoint p) {
    const QImage mark = ResourceImage(158).convertToFormat(QImage::Format_RGB32);
    int opaque = 0;
    int matching = 0;
    for (int y = 0; y < mark.height(); ++y) {
        for (int x = 0; x < mark.width(); ++x) {
            const QRgb m = mark.pixel(x, y) & 0xFFFFFFu;
            const QPoint at(p.x() - 12 + x, p.y() - 12 + y);
            if (m == 0xFFFFFFu || !display.rect().contains(at)) {
                continue;
            }
            ++opaque;
            matching += (display.pixel(at) & 0xFFFFFFu) == m ? 1 : 0;
        }
    }
    return opaque > 0 && matching * 10 >= opaque * 9;
}

class ClosedLoop : public testing::Test {
protected:
    ClosedLoop() {
        SetCurrentPlatform(&desktop);
        SetCurrentTimerHost(&timers);
        ResetPlayState();
        std::srand(12345);
        desktop.SetSleepHook([](uint32_t) { WaitForSolver(); });
        // Qt's own events (paints, clicks) are delivered between the timers, as the event loop would.
        timers.SetExtraPump([this] { ProcessEvents(); });
    }
    ~ClosedLoop() override {
        window.reset();
        timers.SetExtraPump({});
        frames.reset();
        game.reset();
        desktop.SetSleepHook({});
        ResetPlayState();
        SetCurrentTimerHost(nullptr);
        SetCurrentPlatform(nullptr);
    }

    void WriteSettings(const std::string& text) { config.Write(text); }
    void OpenGame(practice::GameOptions options, Rect rect = PracticeWindow::DefaultRect()) {
        game = std::make_unique<PracticeWindow>(desktop, options, rect);
        frames = std::make_unique<PracticeFrameCache>(desktop, *game);
    }
    CBaseTemplateDlg& OpenWindow() {
        window = std::make_unique<CBaseTemplateDlg>();
        window->InitDialog();
        window->show();
        QApplication::processEvents();
        return *window;
    }
    practice::PracticeGame& Game() { return game->Game(); }
    // The user clicks into the game by hand, at a point of the game's frame.
    void UserClick(int frameX, int frameY) {
        Rect r;
        desktop.WindowRect(game->Handle(), r);
        const Point o = game->GameOrigin();
        desktop.SetCursorPos({r.left + o.x + frameX, r.top + o.y + frameY});
        desktop.SendInput(
            {InputRecord::Mouse(InputFlags::kMouseLeftDown), InputRecord::Mouse(InputFlags::kMouseLeftUp)});
    }
    void StartRound() {
        UserClick(practice::kSideButtonRegion.x1 + 10, practice::kSideButtonRegion.y1 + 10);
        ASSERT_EQ(Game().GetScreen(), Screen::Play);
    }
    std::string Status() const { return window->LabelText(0).toStdString(); }
    std::string Label(int slot) const { return window->LabelText(slot).toStdString(); }
    void Press(int commandId) {
        window->ButtonById(commandId)->click();
        // A search that ends at once marks the shot from within the click.
        ProcessEvents();
    }
    void ProcessEvents() {
        // A mark without "Always hint" is drawn by the next paint only: take its picture then.
        if (watchMark && window && window->Display().HintPoint(0).x() >= 0) {
            markPoint = window->Display().HintPoint(0);
            markPicture = DisplayPicture();
            watchMark = false;
        }
        QApplication::processEvents();
    }
    // Runs in steps until the condition holds or the time is up, noting every status text shown.
    bool RunUntil(const std::function<bool()>& done, uint32_t limitMs, uint32_t stepMs = 100) {
        for (uint32_t t = 0;; t += stepMs) {
            NoteStatus();
            if (done()) {
                return true;
            }
            if (t >= limitMs) {
                return false;
            }
            timers.RunFor(stepMs);
        }
    }
    void NoteStatus() {
        if (statuses.empty() || statuses.back() != Status()) {
            statuses.push_back(Status());
        }
    }
    bool Monitoring() const { return Status() == "Monitoring game..."; }
    // The AutoPlay button as drawn: the stop face (153) while auto-play runs, the play face (150) otherwise.
    bool ShowsStopFace() {
        const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int top = window->ClientTop();
        const QRgb stop = ResourceImage(153).convertToFormat(QImage::Format_RGB32).pixel(53, 16);
        const QRgb play = ResourceImage(150).convertToFormat(QImage::Format_RGB32).pixel(53, 16);
        const QRgb seen = shot.pixel(114 + 53, top + 235 + 16);
        EXPECT_TRUE(seen == stop || seen == play);
        return seen == stop;
    }
    QImage DisplayPicture() { return window->Display().grab().toImage().convertToFormat(QImage::Format_RGB32); }

    ConfigFolder config;
    PlayDesktop desktop;
    VirtualTimerHost timers;
    std::unique_ptr<PracticeWindow> game;
    std::unique_ptr<PracticeFrameCache> frames;
    std::unique_ptr<CBaseTemplateDlg> window;
    std::vector<std::string> statuses;
    bool watchMark = false;
    QPoint markPoint;
    QImage markPicture;
};

}  // namespace

TEST_F(ClosedLoop, AutoPlayFromItsButtonPlaysRoundsAndTheWindowCountsThem) {
    const std::string log = (config.Path() / "stats.csv").string();
    SetStatsLogPath(log);
    WriteSettings("[GENERAL]\nAlwaysHint:=0\n");
    OpenGame(ShortRounds());
    CBaseTemplateDlg& w = OpenWindow();
    ASSERT_TRUE(RunUntil([&] { return Monitoring(); }, 5000));
    EXPECT_EQ(statuses.front(), "");
    // The first search also resets the page zoom, and says so in lower case.
    EXPECT_EQ(statuses, (std::vector<std::string>{"", "searching for game area", "Monitoring game..."}));
    EXPECT_FALSE(ShowsStopFace());

    Press(Cmd::kAutoPlay);
    EXPECT_TRUE(AutoPlayOn);
    EXPECT_TRUE(ShowsStopFace());
    EXPECT_FALSE(w.ButtonById(Cmd::kShowHint)->isEnabled());

    int bestScore = 0;
    const bool threeRounds = RunUntil(
        [&] {
            if (Game().GetScreen() == Screen::RoundOver || Game().GetScreen() == Screen::Bonus) {
                bestScore = std::max(bestScore, Game().Score());
            }
            return w.Control().Rounds() >= 3 && Game().GetScreen() == Screen::Play;
        },
        10 * 60 * 1000, 250);
    ASSERT_TRUE(threeRounds) << "rounds " << Game().Rounds() << ", status " << Status();
    EXPECT_EQ(Label(2), "Rounds: " + std::to_string(Game().Rounds()));
    EXPECT_EQ(Label(3), "HiScore: " + std::to_string(bestScore));
    EXPECT_EQ(Label(4), "Tokens: 0");
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Playing..."), statuses.end());
    // From a minute after start-up the elapsed play time shows as a time of day.
    EXPECT_EQ(Label(1).size(), 8u) << Label(1);
    EXPECT_EQ(Label(1)[2], ':');
    // The board display shows the game's board while it plays.
    EXPECT_FALSE(w.Display().Board().empty());

    const std::vector<std::string> lines = ReadLines(log);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(Game().Rounds()));
    EXPECT_EQ(Split(lines.back()).at(1), std::to_string(Game().Rounds()));
    EXPECT_EQ(Split(lines.back()).at(4), std::to_string(bestScore));

    Press(Cmd::kAutoPlay);
    EXPECT_FALSE(AutoPlayOn);
    EXPECT_FALSE(ShowsStopFace());
    timers.RunFor(1000);
    desktop.ClearInputLog();
    const int shots = Game().Shots();
    timers.RunFor(10000);
    EXPECT_TRUE(desktop.InputLog().empty());
    EXPECT_EQ(Game().Shots(), shots);
    EXPECT_TRUE(Monitoring()) << Status();
}

TEST_F(ClosedLoop, ShowHintMarksTheShotAndAlwaysHintBlinksAlongWithTheBoard) {
    WriteSettings("[GENERAL]\nAlwaysHint:=0\n");
    OpenGame(ShortRounds());
    CBaseTemplateDlg& w = OpenWindow();
    ASSERT_TRUE(RunUntil([&] { return Monitoring(); }, 5000));
    ASSERT_NO_FATAL_FAILURE(StartRound());
    timers.RunFor(1000);
    EXPECT_EQ(w.Display().HintPoint(0).x(), -1) << "no mark before it is asked for";

    watchMark = true;
    Press(Cmd::kShowHint);
    // The search runs on a thread of its own, in real time: virtual time must not outrun it.
    WaitForSolver();
    ASSERT_TRUE(RunUntil([&] { return !watchMark; }, 2000, 20));
    EXPECT_TRUE(MarkShownAt(markPicture, markPoint));
    // Without "Always hint" the next paint leaves the mark out, and it does not come back by itself.
    timers.RunFor(3000);
    EXPECT_FALSE(MarkShownAt(DisplayPicture(), markPoint));
    EXPECT_EQ(w.Display().HintPoint(0).x(), -1);

    AlwaysHint = true;
    w.Display().SetAlwaysHint(true);
    ASSERT_TRUE(RunUntil([&] { return w.Display().HintPoint(0).x() > 0; }, 2000, 20));
    std::set<bool> shown;
    for (int i = 0; i < 12; ++i) {
        timers.RunFor(250);
        shown.insert(MarkShownAt(DisplayPicture(), w.Display().HintPoint(0)));
    }
    EXPECT_EQ(shown, (std::set<bool>{false, true})) << "the mark blinks";

    // After a shot by hand the mark shows the next shot.
    const int shots = Game().Shots();
    UserClick(400, 100);
    ASSERT_TRUE(RunUntil([&] { return Game().Shots() > shots; }, 5000));
    timers.RunFor(1000);
    WaitForSolver();
    bool markAfterShot = false;
    for (int i = 0; i < 4 && !markAfterShot; ++i) {
        timers.RunFor(250);
        markAfterShot = MarkShownAt(DisplayPicture(), w.Display().HintPoint(0));
    }
    EXPECT_TRUE(markAfterShot);
}

TEST_F(ClosedLoop, PlayHintPlaysOneShotAndLeavesAutoPlayOff) {
    WriteSettings("[GENERAL]\nAlwaysHint:=1\n");
    OpenGame(ShortRounds());
    OpenWindow();
    ASSERT_TRUE(RunUntil([&] { return Monitoring(); }, 5000));
    ASSERT_NO_FATAL_FAILURE(StartRound());
    timers.RunFor(1500);
    const int shots = Game().Shots();

    Press(Cmd::kPlayHint);
    timers.RunFor(8000);
    EXPECT_EQ(Game().Shots(), shots + 1);
    EXPECT_FALSE(AutoPlayOn);
    EXPECT_FALSE(SingleShot);
    EXPECT_FALSE(ShowsStopFace());
}

TEST_F(ClosedLoop, TheGameWindowClosingStopsAutoPlayAndTheSearchStartsAgain) {
    OpenGame(ShortRounds());
    OpenWindow();
    ASSERT_TRUE(RunUntil([&] { return Monitoring(); }, 5000));
    Press(Cmd::kAutoPlay);
    ASSERT_TRUE(RunUntil([&] { return Game().Shots() > 2; }, 60000));
    frames.reset();
    game.reset();
    desktop.ClearInputLog();
    ASSERT_TRUE(RunUntil([&] { return !AutoPlayOn; }, 3000));
    EXPECT_FALSE(ShowsStopFace());
    timers.RunFor(3000);
    EXPECT_TRUE(desktop.InputLog().empty());
    EXPECT_EQ(Status(), "Game Not Found");

    OpenGame(ShortRounds(4));
    EXPECT_TRUE(RunUntil([&] { return Monitoring(); }, 5000)) << Status();
}

// The browser window shorter than the page: the arrow button lies below the window's bottom, so a
// round cannot be played to its end. The status line says so from the start instead of "Playing...",
// and once the window is enlarged the round is played out and counted.
TEST_F(ClosedLoop, AGameTallerThanItsWindowIsSaidAndPlaysOnInAnEnlargedWindow) {
    OpenGame(ShortRounds(), {260, 0, 1660, 1000});
    CBaseTemplateDlg& w = OpenWindow();
    ASSERT_TRUE(RunUntil([&] { return Status() == PlayControl::kDoesNotFitText; }, 5000)) << Status();
    Press(Cmd::kAutoPlay);
    ASSERT_TRUE(AutoPlayOn);
    // Long enough for the round to come to its bonus card, which waits for the hidden arrow button.
    ASSERT_TRUE(RunUntil([&] { return Game().GetScreen() == Screen::Bonus; }, 5 * 60 * 1000, 1000));
    timers.RunFor(30000);
    EXPECT_EQ(Game().GetScreen(), Screen::Bonus);
    EXPECT_EQ(Status(), PlayControl::kDoesNotFitText);
    EXPECT_EQ(std::find(statuses.begin(), statuses.end(), "Playing..."), statuses.end())
        << "said to be playing while it could not";

    desktop.SetWindowRect(game->Handle(), PracticeWindow::DefaultRect());
    EXPECT_TRUE(RunUntil([&] { return Game().GetScreen() == Screen::Play; }, 60000)) << Status();
    EXPECT_TRUE(RunUntil([&] { return Status() == "Playing..."; }, 5000)) << Status();
    EXPECT_EQ(w.Control().Rounds(), Game().Rounds());
}

// Minutes of play on virtual time (an hour: bench-app-hour): the pictures the window holds stay
// the same in number.
TEST_F(ClosedLoop, LongAutoPlayKeepsItsPicturesFlat) {
    OpenGame(ShortRounds());
    CBaseTemplateDlg& w = OpenWindow();
    ASSERT_TRUE(RunUntil([&] { return Monitoring(); }, 5000));
    Press(Cmd::kAutoPlay);
    ASSERT_TRUE(
        RunUntil([&] { return w.Control().Rounds() >= 1 && Game().GetScreen() == Screen::Play; }, 5 * 60 * 1000, 1000));
    const long bitmaps = Bitmap::LiveCount();
    const int rounds = Game().Rounds();
    timers.RunFor(4 * 60 * 1000);
    EXPECT_GT(Game().Rounds(), rounds + 1);
    EXPECT_EQ(Bitmap::LiveCount(), bitmaps);
    EXPECT_TRUE(AutoPlayOn);
    EXPECT_EQ(Label(2), "Rounds: " + std::to_string(w.Control().Rounds()));
}
