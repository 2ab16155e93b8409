/*
 * Drives MainWindowLogic through FakeMainWindow on a simulated desktop with virtual timers. It
 * checks the start-up order and which optional steps are skipped, the start-up sound rule, layout
 * by screen density, collapse and expand, and the routing of commands, messages and timers. It
 * also covers the tray timer, rereading settings after the options dialog, and the status trace.
 * Each test reads its own settings file in a fresh temporary folder, and TearDown restores the
 * global config path, settings, ticker address, timer host and platform.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FakeMainWindow.h"
#include "UniqueTempDir.h"
#include "control/VirtualTimerHost.h"
#include "platform/TimerHost.h"
#include "platform/sim/SimDesktop.h"
#include "screen/WindowDiscovery.h"
#include "settings/CConfig.h"
#include "settings/ProgramPaths.h"
#include "settings/Settings.h"
#include "shell/MessageIds.h"
#include "ticker/TickerDownload.h"

namespace {

using namespace MainWindowLayout;

// A simulated desktop, virtual timers, a settings file of the test's own and a news address that
// is never fetched (the fake shell starts no thread).
class MainWindowLogicTest : public testing::Test {
protected:
    // The platform and timer host are process-wide, so they are installed before any window
    // exists; the config path points into this test's folder, so WriteSettings controls what
    // start-up reads.
    void SetUp() override {
        ASSERT_FALSE(folder.empty());
        SetCurrentPlatform(&desktop);
        SetCurrentTimerHost(&timers);
        CConfig::SetConfigPath((folder / "Zolvane.ini").string());
        SetTickerUrl("http://127.0.0.1:9/tickertext/ticker.txt");
    }
    // The window is destroyed first, so the ShutDown in its destructor runs while the timer host
    // and platform it started with are still installed; only then are the globals cleared.
    void TearDown() override {
        window.reset();
        CConfig::SetConfigPath("");
        // Reloaded after the path is cleared, so the settings globals no longer hold this test's
        // file.
        LoadSettings();
        SetTickerUrl({});
        SetCurrentTimerHost(nullptr);
        SetCurrentPlatform(nullptr);
        // The error_code overload keeps a failed removal from throwing inside TearDown.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // The stream truncates, so each call replaces the previous settings rather than adding to
    // them.
    void WriteSettings(const std::string& text) { std::ofstream(folder / "Zolvane.ini") << text; }

    // The old window is destroyed before the new one is made, so its ShutDown cannot withdraw the
    // handle the new start-up publishes; the start-up log is cleared so that a test sees only what
    // follows.
    FakeMainWindow& Open() {
        window.reset();
        window = std::make_unique<FakeMainWindow>();
        EXPECT_EQ(window->HandleMessage(Msg::kInitDialog), 1);
        window->log.clear();
        return *window;
    }

    std::filesystem::path folder = MakeUniqueTempDir("wenzo-shell-");
    SimDesktop desktop;
    VirtualTimerHost timers;
    std::unique_ptr<FakeMainWindow> window;
};

TEST_F(MainWindowLogicTest, StartsUpInTheDescribedOrder) {
    // Only AlwaysHint is set; the others keep their defaults, which the log shows as topmost and
    // no sound.
    WriteSettings("[GENERAL]\nAlwaysHint:=1\n");
    FakeMainWindow w;
    EXPECT_EQ(w.HandleMessage(Msg::kInitDialog), 1);
    // StartupSteps names each phase the logic ran, including those such as seed and settings that
    // ask nothing of the view and so leave no log entry.
    EXPECT_EQ(w.StartupSteps(),
              (std::vector<std::string>{"skin", "icons", "display", "small icons", "seed", "settings", "window order",
                                        "sound", "ready", "labels", "window handle", "tray record", "layout", "density",
                                        "ticker keywords", "ticker set-up", "ticker thread", "timers"}));
    // What the shell was asked, in order; no sound by default, and 96 dpi keeps the template.
    EXPECT_EQ(w.log,
              (std::vector<std::string>{"start skin", "window icons", "attach display", "small icons", "always hint",
                                        "topmost, to front", "tray record", "place quietly 1010", "ticker thread"}));
    EXPECT_EQ(w.labels, (std::vector<std::string>{"", "", "Rounds: 0", "HiScore: 0", ""}));
    EXPECT_TRUE(w.m_bExpanded);
    EXPECT_TRUE(w.Control().m_bReady);
    EXPECT_FALSE(w.Control().m_bElapsedEnabled);

    // The window is published, so the game search skips it, and withdrawn when it goes.
    EXPECT_NE(MainWindowHandle, WindowHandle{0});
    EXPECT_EQ(desktop.FindWindow(kWindowClass, kTitle), MainWindowHandle);

    EXPECT_EQ(w.TickerKeywords(), (std::vector<std::string>{"ALL", "VEXLO", "PUZZLE", "KELU"}));
    EXPECT_EQ(w.Ticker().m_nControlId, 1010);
    EXPECT_EQ(w.Ticker().m_hParent, MainWindowHandle);
    EXPECT_EQ(w.Ticker().m_crText, 0x00FFFFFFu);
    EXPECT_EQ(w.Ticker().m_crBackground, 0x000000FFu);

    // Timer 104 ticks every 500 ms and 108 once a minute, so 1000 ms of virtual time fires 104
    // twice and 108 not at all.
    EXPECT_EQ(timers.Period(104), 500u);
    EXPECT_EQ(timers.Period(108), 60000u);
    w.log.clear();
    timers.RunFor(1000);
    EXPECT_EQ(w.log, (std::vector<std::string>{"play timer 104", "play timer 104"}));

    // ShutDown withdraws the published handle and disarms the monitoring timer; the destructor
    // calls it again when w leaves scope.
    w.ShutDown();
    EXPECT_EQ(MainWindowHandle, WindowHandle{0});
    EXPECT_FALSE(timers.IsArmed(104));
}

TEST_F(MainWindowLogicTest, NoNewsWhileCtrlIsHeldOrWithoutAnAddress) {
    struct Case {
        const char* name;
        bool ctrl;
        std::string url;
    };
    // A held Ctrl key or an empty address each skip both ticker steps, yet the keywords are still
    // set and the monitoring timer is still armed.
    const Case cases[] = {{"Ctrl held", true, "http://127.0.0.1:9/tickertext/ticker.txt"}, {"no address", false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop.SetKeyDown(VirtualKey::kControl, c.ctrl);
        SetTickerUrl(c.url);
        FakeMainWindow& w = Open();
        const auto& steps = w.StartupSteps();
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "ticker set-up"), 0);
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "ticker thread"), 0);
        EXPECT_EQ(w.Ticker().m_strFileAddress, "");
        EXPECT_EQ(w.TickerKeywords().size(), 4u);
        EXPECT_TRUE(timers.IsArmed(104));
    }
}

TEST_F(MainWindowLogicTest, PlaysTheStartupSoundOnlyWhenAskedAndStarted) {
    const std::string wave = (folder / "start.wav").string();
    std::ofstream(wave) << "RIFF";
    struct Case {
        const char* name;
        std::string settings;
        bool plays;
        std::string asked;
        std::string played;
    };
    // plays is what the fake's PlaySoundFile returns; played is what StartupSoundPath keeps, which
    // stays empty when playing fails.
    const Case cases[] = {
        {"off by default", "", true, "", ""},
        {"on", "[SOUND]\nPlaySoundOnStart2:=1\nSoundFile:=" + wave + "\n", true, wave, wave},
        {"not started", "[SOUND]\nPlaySoundOnStart2:=1\nSoundFile:=" + wave + "\n", false, wave, ""},
        {"no file named", "[SOUND]\nPlaySoundOnStart2:=1\nSoundFile:=\n", true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(c.settings);
        FakeMainWindow w;
        w.soundPlays = c.plays;
        w.HandleMessage(Msg::kInitDialog);
        const bool asked = std::find(w.log.begin(), w.log.end(), "sound " + wave) != w.log.end();
        EXPECT_EQ(asked, !c.asked.empty());
        EXPECT_EQ(w.StartupSoundPath(), c.played);
    }
}

TEST_F(MainWindowLogicTest, TheStartupSoundIsTheResolvedFileOnlyWhenSwitchedOnAndNamed) {
    // The globals are set directly, without a file, to test the rule alone: the switch and a
    // non-empty name are both needed, and the name is resolved through FindSoundFile.
    PlaySoundOnStart2 = false;
    SoundFile = "Zolvane.wav";
    EXPECT_EQ(MainWindowLogic::StartupSoundFile(), "");
    PlaySoundOnStart2 = true;
    EXPECT_EQ(MainWindowLogic::StartupSoundFile(), FindSoundFile("Zolvane.wav"));
    SoundFile.clear();
    EXPECT_EQ(MainWindowLogic::StartupSoundFile(), "");
}

TEST_F(MainWindowLogicTest, LayoutFollowsTheScreenDensity) {
    struct Case {
        const char* name;
        Size dpi;
        Size outer;  // the outer size it asks for; none at 96
        Rect display;
        double ratio = 1.0;  // what the toolkit scales by itself
    };
    // With a toolkit ratio of 1.5, 144 dpi leaves 96 and keeps the template, while 192 leaves 128
    // and falls into the 144 step, giving 396.
    const Case cases[] = {
        {"96 keeps the template", {96, 96}, {}, RectAt(8, 11, 212, 177)},
        {"120", {120, 120}, {233, 387}, RectAt(8, 11, 220, 180)},
        {"uneven, averaging 120", {144, 97}, {233, 387}, RectAt(8, 11, 220, 180)},
        {"144", {144, 144}, {233, 396}, RectAt(8, 11, 220, 180)},
        {"192", {192, 192}, {233, 455}, RectAt(8, 11, 220, 180)},
        {"144, scaled by the toolkit", {144, 144}, {}, RectAt(8, 11, 212, 177), 1.5},
        {"192, half scaled by the toolkit", {192, 192}, {233, 396}, RectAt(8, 11, 220, 180), 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop.SetScreenDensity(c.dpi);
        FakeMainWindow w;
        w.devicePixelRatio = c.ratio;
        w.HandleMessage(Msg::kInitDialog);
        // A zero width marks a case with no outer request, where the expected count is zero.
        const std::string outer = "outer " + std::to_string(c.outer.width) + "x" + std::to_string(c.outer.height);
        const bool asks = c.outer.width != 0;
        EXPECT_EQ(std::count(w.log.begin(), w.log.end(), outer), asks ? 1 : 0);
        // Counting every outer entry shows that no second resize is requested.
        EXPECT_EQ(
            std::count_if(w.log.begin(), w.log.end(), [](const std::string& l) { return l.rfind("outer", 0) == 0; }),
            asks ? 1 : 0);
        EXPECT_EQ(w.controls[Ctl::kDisplay].rect, c.display);
        EXPECT_EQ(w.controls[Cmd::kShowHint].rect, RectAt(6, 235, 107, 32));
        EXPECT_EQ(w.controls[Cmd::kPlayHint].rect, RectAt(6, 269, 107, 32));
        EXPECT_EQ(w.controls[Cmd::kAutoPlay].rect, RectAt(114, 235, 107, 32));
        EXPECT_EQ(w.controls[Cmd::kCollapse].rect, RectAt(114, 269, 107, 32));
        // Placed from the template's client size, before the density step, and not moved by it.
        EXPECT_EQ(w.controls[Ctl::kTickerPlace].rect, RectAt(227 - 75, 328 - 17, 71, 14));
    }
}

TEST_F(MainWindowLogicTest, CollapseThenExpandRestoresEveryPlace) {
    FakeMainWindow& w = Open();
    // A copy of every control taken while expanded, so that both collapse and expand can be
    // checked against it.
    const auto expanded = w.controls;
    const Size outer = w.OuterSize();

    w.HandleCommand(Cmd::kCollapse);
    EXPECT_FALSE(w.m_bExpanded);
    // The shift is 232 and SkinSourceTop moves by the same amount; the outer height shrinks from
    // 356 to 356 - 232 = 124.
    EXPECT_EQ(w.m_nCollapseOffset, 232);
    EXPECT_EQ(w.SkinSourceTop(), 232);
    EXPECT_EQ(w.OuterSize(), (Size{outer.width, outer.height - 232}));
    EXPECT_FALSE(w.controls[Ctl::kDisplay].visible);
    for (const ControlPlace& place : kButtonPlaces) {
        EXPECT_EQ(w.controls[place.id].rect, Moved(expanded.at(place.id).rect, 0, -232)) << place.id;
    }
    EXPECT_FALSE(w.controls[Cmd::kShowHint].enabled);
    EXPECT_EQ(w.controls[Cmd::kCollapse].text, "Expand");
    EXPECT_EQ(w.log, (std::vector<std::string>{"outer 233x124", "expand faces", "repaint"}));

    w.HandleCommand(Cmd::kCollapse);
    EXPECT_TRUE(w.m_bExpanded);
    EXPECT_EQ(w.OuterSize(), outer);
    EXPECT_TRUE(w.controls[Ctl::kDisplay].visible);
    for (const ControlPlace& place : kButtonPlaces) {
        EXPECT_EQ(w.controls[place.id].rect, expanded.at(place.id).rect) << place.id;
    }
    EXPECT_TRUE(w.controls[Cmd::kShowHint].enabled);
    EXPECT_EQ(w.controls[Cmd::kCollapse].text, "Collapse");
    EXPECT_EQ(w.log.back(), "repaint");
    EXPECT_EQ(w.log[w.log.size() - 2], "collapse faces");
}

TEST_F(MainWindowLogicTest, ShowHintStaysDisabledWhileCollapsedOrAutoPlaying) {
    FakeMainWindow& w = Open();
    // Show Hint is enabled only when the window is expanded and autoplay is off; each step below
    // changes one of the two conditions and checks the result.
    w.HandleCommand(Cmd::kCollapse);
    w.SetAutoPlayButton(true);
    w.HandleCommand(Cmd::kCollapse);
    EXPECT_FALSE(w.controls[Cmd::kShowHint].enabled);
    w.HandleCommand(Cmd::kCollapse);
    w.SetAutoPlayButton(false);
    EXPECT_FALSE(w.controls[Cmd::kShowHint].enabled);
    w.HandleCommand(Cmd::kCollapse);
    EXPECT_TRUE(w.controls[Cmd::kShowHint].enabled);
}

// Every command id of the menus, the tray menu and the buttons, by what it leads to.
TEST_F(MainWindowLogicTest, RoutesEveryCommand) {
    struct Case {
        int id;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {Cmd::kAutoPlay, {"AutoPlay"}},
        {Cmd::kShowHint, {"ShowHint"}},
        {Cmd::kPlayHint, {"PlayHint"}},
        {Cmd::kProgramOptions, {"options dialog"}},
        {Cmd::kTrayOptions, {"options dialog"}},
        {Cmd::kRequestFeature, {"RequestAFeature"}},
        {Cmd::kAbout, {"about box"}},
        {Cmd::kWebsite, {"Forum"}},
        {Cmd::kBugReport, {"BugReport"}},
        {Cmd::kKelu, {"game page"}},
        {Cmd::kInstructions, {"HelpFile"}},
        {Cmd::kTrayRestore, {"tray restore"}},
        // Exit in the tray menu closes the window as its close box does.
        {Cmd::kAppExit, {"remove tray icon", "end dialog"}},
        {4242, {}},
    };
    FakeMainWindow& w = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        w.log.clear();
        w.HandleCommand(c.id);
        EXPECT_EQ(w.log, c.asked);
    }
    // The route table holds exactly 14 commands, one for each id listed above except 4242.
    EXPECT_EQ(w.Routes().Commands().size(), 14u);
}

TEST_F(MainWindowLogicTest, RoutesEveryMessage) {
    struct Case {
        const char* name;
        unsigned message;
        uintptr_t wParam;
        intptr_t lParam;
        intptr_t result;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {"paint", Msg::kPaint, 0, 0, 0, {"paint"}},
        {"drag icon", Msg::kQueryDragIcon, 0, 0, 128, {}},
        {"close", Msg::kClose, 0, 0, 0, {"remove tray icon", "end dialog"}},
        {"tray", Msg::kTrayNotify, 1, 0x204, 0, {"tray notify 1 516"}},
        {"restore", Msg::kSysCommand, SysCmd::kRestore, 0, 0, {"system 61728"}},
        {"monitoring timer", Msg::kTimer, 104, 0, 0, {"play timer 104"}},
        {"solver wait timer", Msg::kTimer, 112, 0, 0, {"play timer 112"}},
        {"tray timer", Msg::kTimer, 103, 0, 0, {"hide into tray"}},
        {"somebody else's timer", Msg::kTimer, 1, 0, 0, {}},
        {"unrouted", 0x0400, 0, 0, 0, {}},
    };
    FakeMainWindow& w = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.log.clear();
        EXPECT_EQ(w.HandleMessage(c.message, c.wParam, c.lParam), c.result);
        EXPECT_EQ(w.log, c.asked);
    }
}

TEST_F(MainWindowLogicTest, MinimisingArmsTheTrayTimerOnlyWithMinimizeToTray) {
    {
        FakeMainWindow& w = Open();
        w.HandleMessage(Msg::kSysCommand, SysCmd::kMinimize);
        EXPECT_EQ(w.log, std::vector<std::string>{"system 61472"});
        EXPECT_FALSE(timers.IsArmed(103));
    }
    WriteSettings("[GENERAL]\nMinimizeToTray:=1\n");
    FakeMainWindow& w = Open();
    // The low four bits are the system's own.
    w.HandleMessage(Msg::kSysCommand, SysCmd::kMinimize | 0x2);
    // The forwarded command keeps the low bits: 61472 | 2 = 61474.
    EXPECT_EQ(w.log, std::vector<std::string>{"system 61474"});
    // The tray timer fires once: 100 ms after the minimise it hides the window a single time and
    // disarms itself.
    EXPECT_EQ(timers.Period(103), 100u);
    // 99 ms is one short of the period, so nothing has fired yet.
    timers.RunFor(99);
    EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "hide into tray"), 0);
    timers.RunFor(1);
    EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "hide into tray"), 1);
    EXPECT_FALSE(timers.IsArmed(103));
}

TEST_F(MainWindowLogicTest, OptionsWithOkReloadTheSettingsAndTheWindowOrder) {
    WriteSettings("[GENERAL]\nAlwaysOnTop:=0\n");
    FakeMainWindow& w = Open();
    EXPECT_FALSE(AlwaysOnTop);

    // Cancel: nothing read again, nothing applied.
    WriteSettings("[GENERAL]\nAlwaysOnTop:=1\nAlwaysHint:=1\n[SPEED]\nPlaySpeed:=8\n");
    w.optionsAnswer = false;
    w.HandleCommand(Cmd::kProgramOptions);
    EXPECT_EQ(w.log, std::vector<std::string>{"options dialog"});
    // PlaySpeed still holds 2 from the load at start-up, because Cancel rereads nothing.
    EXPECT_EQ(PlaySpeed, 2);

    // OK (the dialog has written the file): read again, and topmost without coming to the front.
    w.log.clear();
    w.optionsAnswer = true;
    w.HandleCommand(Cmd::kTrayOptions);
    EXPECT_EQ(w.log, (std::vector<std::string>{"options dialog", "always hint", "topmost"}));
    EXPECT_EQ(PlaySpeed, 8);

    // A second OK with both switches off checks that each one is also applied in its other state.
    WriteSettings("[GENERAL]\nAlwaysOnTop:=0\nAlwaysHint:=0\n");
    w.log.clear();
    w.HandleCommand(Cmd::kProgramOptions);
    EXPECT_EQ(w.log, (std::vector<std::string>{"options dialog", "hint once", "not topmost"}));
}

TEST_F(MainWindowLogicTest, TracesEachChangeOfTheStatusLineOnly) {
    FakeMainWindow& w = Open();
    std::vector<std::string> lines;
    // Only label slot 0 is traced, and only when its text changes, so the repeated text and the
    // slot 2 text add nothing; an empty callback later stops tracing.
    w.SetStatusTrace([&](const std::string& line) { lines.push_back(line); });
    for (const char* text : {"Game Not Found", "Game Not Found", "Monitoring game..."}) w.SetLabelText(0, text, true);
    w.SetLabelText(2, "Rounds: 1", true);
    EXPECT_EQ(lines, (std::vector<std::string>{"wenzo: status: Game Not Found", "wenzo: status: Monitoring game..."}));
    w.SetStatusTrace({});
    w.SetLabelText(0, "Thinking...", true);
    EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
