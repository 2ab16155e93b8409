/*
 * Drives the main window on a simulated desktop with virtual timers and a settings folder of its
 * own, all rebuilt for each test by the MainWindow fixture. TestMainWindow replaces handlers and
 * hooks with records: which command ran, which timers fired, and how many tray removals and ticker
 * threads there were. OpenReal builds the unmodified window for end-to-end command checks. Tests
 * send commands, messages and key events, then read back labels, geometry, armed timers, saved
 * settings and rendered pixels, comparing the pixels with skin resources. NewsAtStartUp points
 * every proxy variable at a local counting server, so any connection made at start-up is seen.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ConfigFolder.h"
#include "LocalHttpServer.h"
#include "app/CAboutDlg.h"
#include "app/CBaseTemplateApp.h"
#include "app/CBaseTemplateDlg.h"
#include "app/TickerStrip.h"
#include "control/PlayControl.h"
#include "control/VirtualTimerHost.h"
#include "platform/sim/SimDesktop.h"
#include "platform/wayland/WaylandPlatform.h"
#include "platform/x11/X11Platform.h"
#include "screen/WindowDiscovery.h"
#include "settings/CConfig.h"
#include "settings/Settings.h"
#include "shell/MessageIds.h"
#include "support/BugReportWindow.h"
#include "support/SupportAddresses.h"
#include "support/SupportLibrary.h"
#include "support/UrlOpener.h"
#include "ticker/TickerDownload.h"
#include "ui/CBitmapBtn.h"
#include "ui/CProgramOptions.h"
#include "ui/ResourceImage.h"

namespace {

// The main window with the work of other modules replaced by records of what was asked.
class TestMainWindow : public CBaseTemplateDlg {
public:
    // Names of the overridden handlers, in the order they ran; tests compare the whole sequence.
    std::vector<std::string> handled;
    // One entry per timer fire, holding that timer's id; a test counts the entries per id to check
    // each timer's period.
    std::vector<int> playTimers;
    int trayTimers = 0;
    int trayRemovals = 0;
    int tickerThreads = 0;

    bool Expanded() const { return m_bExpanded; }
    int Offset() const { return m_nCollapseOffset; }

protected:
    // These handlers only record their name, so the play, help and web commands do none of their
    // real work here.
    void OnAutoPlay() override { handled.push_back("AutoPlay"); }
    void OnShowHint() override { handled.push_back("ShowHint"); }
    void OnPlayHint() override { handled.push_back("PlayHint"); }
    // Collapse, Options, Exit and the tray timer also call the base class after recording, so the
    // window really collapses, opens its options dialog, ends, or hides into the tray.
    void OnCollapse() override {
        handled.push_back("Collapse");
        CBaseTemplateDlg::OnCollapse();
    }
    void OnProgramOptions() override {
        handled.push_back("Options");
        CBaseTemplateDlg::OnProgramOptions();
    }
    void OnRequestFeature() override { handled.push_back("RequestFeature"); }
    void OnAbout() override { handled.push_back("About"); }
    void OnWebsite() override { handled.push_back("Website"); }
    void OnBugReport() override { handled.push_back("BugReport"); }
    void OnKelu() override { handled.push_back("Kelu"); }
    void OnInstructions() override { handled.push_back("Instructions"); }
    void OnTrayRestore() override { handled.push_back("Restore"); }
    void OnAppExit() override {
        handled.push_back("Exit");
        CBaseTemplateDlg::OnAppExit();
    }
    void OnPlayTimer(int id) override { playTimers.push_back(id); }
    void OnTrayTimer() override {
        ++trayTimers;
        CBaseTemplateDlg::OnTrayTimer();
    }
    // Counted instead of done; every close path is expected to remove the icon exactly once, and
    // Escape not at all.
    void RemoveTrayIcon() override { ++trayRemovals; }
    // Counted instead of started, so no download thread runs in these tests.
    void StartTickerThread() override { ++tickerThreads; }
};

// A simulated desktop, virtual timers and a settings file of the test's own.
class MainWindow : public testing::Test {
protected:
    // Both hosts are installed before any window exists, so a window built in a test uses the
    // simulated desktop and virtual timers from its first step.
    void SetUp() override {
        SetCurrentPlatform(&desktop);
        SetCurrentTimerHost(&timers);
    }
    // The windows go first, while the desktop and timer host they were built against are still
    // installed.
    void TearDown() override {
        window.reset();
        real.reset();
        SetCurrentTimerHost(nullptr);
        SetCurrentPlatform(nullptr);
    }

    // Overwrites the settings file the next Open reads at start-up.
    void WriteSettings(const std::string& text) { config.Write(text); }

    // The window with none of its work replaced; Ctrl is held while it starts, so no news download.
    CBaseTemplateDlg& OpenReal() {
        // Holding Ctrl while InitDialog runs leaves the news address empty, so no download starts;
        // the key is released afterwards so later code sees it up.
        desktop.SetKeyDown(VirtualKey::kControl, true);
        real = std::make_unique<CBaseTemplateDlg>();
        real->InitDialog();
        real->show();
        // Lets the show take effect before the test inspects the window.
        QApplication::processEvents();
        desktop.SetKeyDown(VirtualKey::kControl, false);
        return *real;
    }

    TestMainWindow& Open() {
        // Each call replaces the previous window, so a reference from an earlier Open must not be
        // used afterwards.
        window = std::make_unique<TestMainWindow>();
        window->InitDialog();
        window->show();
        QApplication::processEvents();
        return *window;
    }

    // Requires a window from Open; ButtonById's result is dereferenced unchecked.
    CBitmapBtn& Button(int id) { return *window->ButtonById(id); }

    ConfigFolder config;
    SimDesktop desktop;
    VirtualTimerHost timers;
    std::unique_ptr<TestMainWindow> window;
    std::unique_ptr<CBaseTemplateDlg> real;
};

// Pixel comparisons go through RGB32, so images that differ only in format or alpha still compare
// equal.
QImage Rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// Rejects, on the next turn of the event loop, the modal dialog a command has opened; its class
// name is kept, so the test sees which one opened.
void RejectModal(std::string* opened) {
    // SendCommand blocks in the dialog's exec, whose nested event loop runs this zero-delay timer.
    // When no modal dialog opened, the timer fires at the next processEvents, finds nothing, and
    // leaves *opened as it was.
    QTimer::singleShot(0, [opened] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            *opened = dialog->metaObject()->className();
            // Known dialogs are named by their C++ type, which replaces whatever name the
            // meta-object gave.
            if (dynamic_cast<CProgramOptions*>(dialog)) *opened = "CProgramOptions";
            if (dynamic_cast<CAboutDlg*>(dialog)) *opened = "CAboutDlg";
            dialog->reject();
        }
    });
}

// The window's own handlers, none replaced: what each menu and tray command does. The play commands
// (AutoPlay, Show Hint, Play Hint) act on a game; their buttons are pressed against the practice
// game in the closed-loop tests.
TEST_F(MainWindow, EveryMenuAndTrayCommandDoesItsWork) {
    std::vector<QUrl> opened;
    // Pages and files are recorded rather than opened; the previous opener is put back once the
    // cases are done.
    const UrlOpener previous = SetUrlOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        int id;
        std::string modal;  // the modal dialog it opens, if any
        QUrl url;           // the page or file it opens, if any
    };
    // An empty manual path would make that case's URL empty, and an empty URL means "expect
    // nothing opened", so the Instructions case would pass without checking anything.
    ASSERT_FALSE(ManualPath().isEmpty());
    const Case cases[] = {
        {Cmd::kProgramOptions, "CProgramOptions", {}},
        {Cmd::kTrayOptions, "CProgramOptions", {}},
        {Cmd::kAbout, "CAboutDlg", {}},
        {Cmd::kRequestFeature, "", FeatureRequestUrl()},
        {Cmd::kWebsite, "", WebsiteUrl()},
        {Cmd::kKelu, "", GameUrl()},
        {Cmd::kInstructions, "", QUrl::fromLocalFile(ManualPath())},
    };
    CBaseTemplateDlg& w = OpenReal();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        opened.clear();
        std::string modal;
        RejectModal(&modal);
        // For the dialog commands, this call returns only after RejectModal has closed the dialog.
        w.SendCommand(c.id);
        QApplication::processEvents();
        EXPECT_EQ(modal, c.modal);
        // Each command opens either exactly its one URL or none.
        EXPECT_EQ(opened, c.url.isEmpty() ? std::vector<QUrl>{} : std::vector<QUrl>{c.url});
        EXPECT_TRUE(w.isVisible());
    }
    SetUrlOpener(previous);

    // The bug-report window, known to the desktop by its class and title.
    EXPECT_EQ(desktop.FindWindow(kBugReportWindowClass, kBugReportWindowTitle), WindowHandle{0});
    // The bug report opens as a separate non-modal window the desktop can find; it is closed
    // afterwards so it does not linger into later cases.
    w.SendCommand(Cmd::kBugReport);
    const WindowHandle report = desktop.FindWindow(kBugReportWindowClass, kBugReportWindowTitle);
    EXPECT_NE(report, WindowHandle{0});
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (dynamic_cast<BugReportWindow*>(top)) top->close();
    }
    QApplication::processEvents();

    // Restore from the tray menu brings the hidden window back; Exit ends the dialog.
    w.hide();
    w.SendCommand(Cmd::kTrayRestore);
    EXPECT_TRUE(w.isVisible());
    // Exit ends the dialog by rejecting it, which the result check confirms.
    w.SendCommand(Cmd::kAppExit);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);

    // An id of no command does nothing.
    CBaseTemplateDlg& again = OpenReal();
    std::string modal;
    RejectModal(&modal);
    again.SendCommand(4242);
    QApplication::processEvents();
    EXPECT_EQ(modal, "");
    EXPECT_TRUE(again.isVisible());
}

// The window's messages, by what they do.
TEST_F(MainWindow, EveryMessageDoesItsWork) {
    CBaseTemplateDlg& w = OpenReal();
    // The monitoring timer reads the screen: no game on this desktop.
    w.SendMessage(Msg::kTimer, PlayControl::kMonitorTimer);
    EXPECT_EQ(w.LabelText(0), QStringLiteral("Game Not Found"));
    // The drag-icon answer is the big icon's cache key, cast to the message result type.
    EXPECT_EQ(w.SendMessage(Msg::kQueryDragIcon), static_cast<intptr_t>(w.BigIcon().cacheKey()));
    w.SendMessage(Msg::kSysCommand, SysCmd::kMinimize);
    EXPECT_TRUE(w.isMinimized());
    w.SendMessage(Msg::kSysCommand, SysCmd::kRestore);
    EXPECT_FALSE(w.isMinimized());
    // The close message ends the window, as Exit does.
    w.SendMessage(Msg::kClose);
    EXPECT_FALSE(w.isVisible());
    // A message the window does not route answers 0 and does nothing.
    CBaseTemplateDlg& again = OpenReal();
    EXPECT_EQ(again.SendMessage(0x0400), 0);
    EXPECT_TRUE(again.isVisible());
}

TEST_F(MainWindow, ButtonsAndMenuActionsCarryTheirIds) {
    // Clicking a button routes through its command id to the same handler the menu command
    // reaches.
    TestMainWindow& w = Open();
    Button(Cmd::kAutoPlay).click();
    Button(Cmd::kPlayHint).click();
    Button(Cmd::kShowHint).click();
    QAction about(QStringLiteral("About Vexlo Wenzo"));
    // BindCommand stores the id in the action's data and routes its trigger to the window; both
    // are checked below.
    w.BindCommand(&about, Cmd::kAbout);
    about.trigger();
    EXPECT_EQ(w.handled, (std::vector<std::string>{"AutoPlay", "PlayHint", "ShowHint", "About"}));
    EXPECT_EQ(about.data().toInt(), Cmd::kAbout);
}

TEST_F(MainWindow, StartsUpInOrderWithTheFirstLabelsAndTimers) {
    TestMainWindow& w = Open();
    // The exact order of start-up steps, from the skin first to the timers last.
    EXPECT_EQ(w.StartupSteps(),
              (std::vector<std::string>{"skin", "icons", "display", "small icons", "seed", "settings", "window order",
                                        "sound", "ready", "labels", "window handle", "tray record", "layout", "density",
                                        "ticker keywords", "ticker set-up", "ticker thread", "timers"}));
    // With no settings file, the labels start empty except the round and high-score counters,
    // which show zero.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vexlo Wenzo 1.0 - Kelu version"));
    EXPECT_EQ(w.LabelText(0), QString());
    EXPECT_EQ(w.LabelText(1), QString());
    EXPECT_EQ(w.LabelText(2), QStringLiteral("Rounds: 0"));
    EXPECT_EQ(w.LabelText(3), QStringLiteral("HiScore: 0"));
    EXPECT_EQ(w.LabelText(4), QString());
    // Ready is set, the elapsed-time display starts off, and the window starts expanded.
    EXPECT_TRUE(w.Control().m_bReady);
    EXPECT_FALSE(w.Control().m_bElapsedEnabled);
    EXPECT_TRUE(w.Expanded());
    EXPECT_FALSE(w.BigIcon().isNull());
    EXPECT_FALSE(w.TestPlayIcon().isNull());
    EXPECT_FALSE(w.BrowseIcon().isNull());
    EXPECT_TRUE(w.Display().isVisible());

    // Timer 104 every 500 ms and timer 108 every 60000 ms. After RunFor(60000), 104 has fired
    // 60000 / 500 = 120 times and 108 once.
    EXPECT_EQ(timers.Period(104), 500u);
    EXPECT_EQ(timers.Period(108), 60000u);
    timers.RunFor(60000);
    EXPECT_EQ(std::count(w.playTimers.begin(), w.playTimers.end(), 104), 120);
    EXPECT_EQ(std::count(w.playTimers.begin(), w.playTimers.end(), 108), 1);
}

TEST_F(MainWindow, PublishesItsOwnWindowSoTheGameSearchCanSkipIt) {
    TestMainWindow& w = Open();
    // MainWindowHandle is set while the window starts and cleared when it is destroyed; w is not
    // touched after the reset.
    ASSERT_NE(MainWindowHandle, WindowHandle{0});
    EXPECT_EQ(desktop.FindWindow("Wenzo", "Vexlo Wenzo 1.0 - Kelu version"), MainWindowHandle);
    window.reset();
    (void)w;
    EXPECT_EQ(MainWindowHandle, WindowHandle{0});
    // Once the window is gone, the desktop no longer finds any window of the Wenzo class.
    EXPECT_EQ(desktop.FindWindow("Wenzo", ""), WindowHandle{0});
}

TEST_F(MainWindow, SetsUpTheNewsTickerUnlessCtrlIsHeld) {
    {
        TestMainWindow& w = Open();
        // The ticker takes the four keywords and the configured address, and its parent is the
        // published window handle.
        EXPECT_EQ(w.TickerKeywords(), (std::vector<std::string>{"ALL", "VEXLO", "PUZZLE", "KELU"}));
        EXPECT_EQ(w.Ticker().m_strFileAddress, TickerUrl());
        EXPECT_EQ(w.Ticker().m_keywords, w.TickerKeywords());
        EXPECT_EQ(w.Ticker().m_nControlId, 1010);
        EXPECT_EQ(w.Ticker().m_hParent, MainWindowHandle);
        EXPECT_EQ(w.Ticker().m_crText, 0x00FFFFFFu);
        EXPECT_EQ(w.Ticker().m_crBackground, 0x000000FFu);
        EXPECT_EQ(w.tickerThreads, 1);
    }
    // Ctrl is held only for the second window. The keywords are still set, but the address stays
    // empty and no thread starts, while monitoring timer 104 is armed as usual.
    desktop.SetKeyDown(VirtualKey::kControl, true);
    TestMainWindow& w = Open();
    EXPECT_EQ(w.TickerKeywords().size(), 4u);
    EXPECT_EQ(w.Ticker().m_strFileAddress, "");
    EXPECT_EQ(w.tickerThreads, 0);
    EXPECT_TRUE(timers.IsArmed(104));
}

TEST_F(MainWindow, WithoutANewsAddressSetsUpNoTicker) {
    // An empty address must also leave the ticker unset, with monitoring still armed.
    SetTickerUrl({});
    ASSERT_EQ(TickerUrl(), "") << "this build names a news address of its own";
    TestMainWindow& w = Open();
    EXPECT_EQ(w.Ticker().m_strFileAddress, "");
    EXPECT_EQ(w.tickerThreads, 0);
    EXPECT_TRUE(timers.IsArmed(104));
}

// Every connection the program makes goes through a local proxy that counts them, so a download
// of the news from any address at all would be seen.
class NewsAtStartUp : public MainWindow {
protected:
    // The proxy is a member, so it is already listening when SetUp runs; a port of 0 means it
    // could not start.
    void SetUp() override {
        MainWindow::SetUp();
        ASSERT_NE(proxy.Port(), 0);
        const std::string address = "http://127.0.0.1:" + std::to_string(proxy.Port());
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"}) {
            Replace(name, address.c_str());
        }
        // The no-proxy lists are cleared so that no host, the local one included, bypasses the
        // counting proxy.
        for (const char* name : {"no_proxy", "NO_PROXY"}) Replace(name, nullptr);
    }
    // This fixture's own real window, which hides the base fixture's member of that name, is
    // destroyed before the environment is restored. Each saved variable is then set back, or unset
    // if it was unset.
    void TearDown() override {
        real.reset();
        for (const auto& [name, value] : saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        MainWindow::TearDown();
    }
    // Records the old value (nullopt when unset) before changing it, so TearDown can restore the
    // exact earlier state.
    void Replace(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // The real main window, news thread and all.
    CBaseTemplateDlg& OpenReal() {
        real = std::make_unique<CBaseTemplateDlg>();
        real->InitDialog();
        real->show();
        return *real;
    }
    void RunEventsFor(int ms) {
        // Processes events in 10 ms slices until the deadline, giving a start-up time to make any
        // connection it would make.
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Waits up to 20 s for at least n requests and reports whether they came.
    bool WaitForRequests(int n) {
        QDeadlineTimer deadline(20000);
        while (requests < n && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return requests >= n;
    }

    std::atomic<int> requests{0};
    // Counts every request and answers it 404 with an empty body; the request text is ignored.
    LocalHttpServer proxy{[this](LocalHttpServer& server, LocalHttpServer::Socket fd, const std::string&) {
        ++requests;
        LocalHttpServer::Send(fd, LocalHttpServer::Response("404 Not Found", ""));
        (void)server;
    }};
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    std::unique_ptr<CBaseTemplateDlg> real;
};

TEST_F(NewsAtStartUp, NoConnectionIsMadeUnlessANewsAddressIsConfigured) {
    SetTickerUrl({});
    CBaseTemplateDlg& w = OpenReal();
    // 1.5 s of events gives a start-up the chance to connect if it were going to.
    RunEventsFor(1500);
    EXPECT_EQ(requests, 0);
    for (QObject* child : w.findChildren<QObject*>()) {
        EXPECT_EQ(dynamic_cast<TickerStrip*>(child), nullptr) << "a news strip";
    }
    real.reset();

    // The same start with an address does reach the proxy, so the silence above is not its fault.
    SetTickerUrl("http://news.wenzo.invalid/tickertext/ticker.txt");
    OpenReal();
    EXPECT_TRUE(WaitForRequests(1));
}

// Answers the options dialog the command opens, as a user would: sets the controls, then presses
// OK or Cancel. Fails the test when no options dialog opens.
void AnswerOptions(bool onTop, int speed, bool ok, bool* answered) {
    // Captures by value, since it runs later, inside the options dialog's exec. A failing
    // ASSERT_NE only leaves the lambda, so *answered stays false and the caller's ASSERT_TRUE
    // reports the missing dialog.
    QTimer::singleShot(0, [=] {
        auto* dialog = dynamic_cast<CProgramOptions*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->ControlAs<QCheckBox>(CProgramOptions::IDC_ON_TOP)->setChecked(onTop);
        dialog->ControlAs<QSlider>(CProgramOptions::IDC_SPEED)->setValue(speed);
        *answered = true;
        // Clicking OK or Cancel ends the dialog's exec, and SendCommand returns.
        dialog->ControlAs<QPushButton>(ok ? CProgramOptions::IDOK_BUTTON : CProgramOptions::IDCANCEL_BUTTON)->click();
    });
}

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    // Reads the whole file; a missing file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(MainWindow, StaysOnTopAsTheSettingsSay) {
    // With no settings the window stays on top; the second Open reads the written setting and does
    // not.
    EXPECT_TRUE(Open().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    WriteSettings("[GENERAL]\nAlwaysOnTop:=0\n");
    TestMainWindow& w = Open();
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // The options dialog closed with OK after switching it on: saved, and topmost at once in the
    // same native window.
    const WId before = w.winId();
    bool answered = false;
    AnswerOptions(true, 8, true, &answered);
    w.SendCommand(Cmd::kProgramOptions);
    ASSERT_TRUE(answered);
    const std::string saved = FileText(config.Path() / "Zolvane.ini");
    EXPECT_NE(saved.find("AlwaysOnTop:=1"), std::string::npos) << saved;
    EXPECT_NE(saved.find("PlaySpeed:=8"), std::string::npos) << saved;
    // The options dialog also updates the program-wide PlaySpeed.
    EXPECT_EQ(PlaySpeed, 8);
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.winId(), before);

    // Cancel, from the tray menu's Options, writes and changes nothing.
    answered = false;
    AnswerOptions(false, 3, false, &answered);
    w.SendCommand(Cmd::kTrayOptions);
    ASSERT_TRUE(answered);
    // Cancel leaves the file byte for byte as it was after OK.
    EXPECT_EQ(FileText(config.Path() / "Zolvane.ini"), saved);
    EXPECT_EQ(PlaySpeed, 8);
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// Writes a minimal PCM WAV file: format 1, one channel, 8000 Hz, byte rate 8000 × 2 = 16000, block
// align 2, 16 bits per sample.
void WriteWave(const std::filesystem::path& path) {
    // 16-bit mono PCM, 8000 Hz, 80 samples of silence.
    const uint32_t samples = 80;
    const uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size counts everything after this field: 4 for "WAVE", 8 and 16 for the fmt chunk,
    // 8 for the data header, plus 160 data bytes, giving 196.
    u32(36 + dataBytes);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    out << "data";
    u32(dataBytes);
    // 160 zero bytes, which is 80 silent samples.
    out << std::string(dataBytes, '\0');
}

TEST_F(MainWindow, PlaysTheStartupSoundOnlyWhenAskedAndFound) {
    const std::string wave = (config.Path() / "start.wav").string();
    WriteWave(wave);
    struct Case {
        const char* name;
        std::string settings;
        std::string played;
    };
    const Case cases[] = {
        {"off by default", "", ""},
        {"on", "[SOUND]\nPlaySoundOnStart2:=1\nSoundFile:=" + wave + "\n", wave},
        {"missing file", "[SOUND]\nPlaySoundOnStart2:=1\nSoundFile:=" + wave + ".gone\n", ""},
        {"no file named", "[SOUND]\nPlaySoundOnStart2:=1\nSoundFile:=\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(c.settings);
        // StartupSoundPath is the file the window chose to play. It is empty unless the sound is
        // switched on and names a file that exists.
        EXPECT_EQ(Open().StartupSoundPath(), c.played);
    }
}

struct DensityCase {
    const char* name;
    Size dpi;
    QRect display;
};

TEST_F(MainWindow, LayoutFollowsTheScreenDensity) {
    // At 96 dpi the board keeps its template size of 212x177; every higher density gives 220x180.
    // The uneven 144 by 97 averages to (144 + 97) / 2 = 120 in integer arithmetic, so it matches
    // 120 dpi.
    const DensityCase cases[] = {
        {"96 dpi keeps the template", {96, 96}, QRect(8, 11, 212, 177)},
        {"120 dpi", {120, 120}, QRect(8, 11, 220, 180)},
        {"uneven, averaging 120", {144, 97}, QRect(8, 11, 220, 180)},
        {"144 dpi", {144, 144}, QRect(8, 11, 220, 180)},
        {"192 dpi", {192, 192}, QRect(8, 11, 220, 180)},
    };
    for (const DensityCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass sets the density and then opens a new window, which reads it while laying
        // itself out.
        desktop.SetScreenDensity(c.dpi);
        TestMainWindow& w = Open();
        // Places below the menu bar, which stands where a Windows menu sits above the client area.
        const int top = w.ClientTop();
        ASSERT_GT(top, 0);
        // The window grows for a bigger frame and menu, never beyond the skin: no band, and the
        // text slots, placed from the bottom right, stay on their bars.
        EXPECT_EQ(w.ClientRect().size(), QSize(227, 328));
        EXPECT_EQ(w.SlotRect(2), QRect(9, top + 191, 102, 13));
        EXPECT_EQ(w.Display().geometry(), c.display.translated(0, top));
        // Button places are the same at every density, moved down only by the client top.
        EXPECT_EQ(Button(Cmd::kShowHint).geometry(), QRect(6, 235 + top, 107, 32));
        EXPECT_EQ(Button(Cmd::kPlayHint).geometry(), QRect(6, 269 + top, 107, 32));
        EXPECT_EQ(Button(Cmd::kAutoPlay).geometry(), QRect(114, 235 + top, 107, 32));
        EXPECT_EQ(Button(Cmd::kCollapse).geometry(), QRect(114, 269 + top, 107, 32));
        // Placed from the template size and not moved by the density step.
        EXPECT_EQ(w.TickerPlace().geometry(), QRect(227 - 75, top + 328 - 17, 71, 14));
        EXPECT_FALSE(w.TickerPlace().isVisible());
        // The status line follows the bottom edge.
        EXPECT_EQ(w.SlotRect(0).bottom(), w.height() - 4);
    }
}

// The status line shows its text from the left and cuts it off at the slot's right edge.
TEST_F(MainWindow, EveryStatusTextFitsTheStatusLine) {
    // Each text is measured in the label font against the width of status slot 0.
    TestMainWindow& w = Open();
    const QFontMetrics metrics(w.LabelFont());
    const int room = w.SlotRect(0).width();
    // The formatted texts are built with sample numbers, so their lengths are the ones the play
    // control would show.
    const std::string texts[] = {
        "Game Not Found",
        "searching for game area",
        "Searching for game area",
        "Monitoring game...",
        "Playing...",
        "Thinking...",
        PlayControl::kDoesNotFitText,
        PlayControl::kWaitingBehindText,
        PlayControl::kWaitingHeldText,
        PlayControl::kWaitingNothingText,
        PlayControl::kWaitingNoAnswerText,
        PlayControl::ZoomingText(200),
        PlayControl::FittingText(150),
        PlayControl::NoZoomFitsText(150),
        PlayControl::ZoomNeededText(175, 57),
        PlayControl::ZoomNeededText(350, 29),
        X11Platform::kWaylandSessionBrief,
        X11Platform::kNoInputBrief,
        WaylandPlatform::kDeclinedBrief,
        WaylandPlatform::kUnavailableBrief,
        WaylandPlatform::kFailedBrief,
        WaylandPlatform::kUnreadableBrief,
        WaylandPlatform::kNoPictureBrief,
    };
    for (const std::string& text : texts) {
        EXPECT_LE(metrics.horizontalAdvance(QString::fromStdString(text)), room) << text;
    }
}

// The defaulted equality compares every field, so one check covers a full collapse-and-expand
// round trip.
struct Geometry {
    QSize window;
    QPoint topLeft;
    std::vector<QRect> buttons;
    bool displayVisible;
    friend bool operator==(const Geometry&, const Geometry&) = default;
};

Geometry Measure(TestMainWindow& w) {
    Geometry g{w.size(), w.pos(), {}, w.Display().isVisible()};
    // A fixed button order, so index i refers to the same button in every measurement.
    for (int id : {Cmd::kAutoPlay, Cmd::kShowHint, Cmd::kPlayHint, Cmd::kCollapse}) {
        g.buttons.push_back(w.ButtonById(id)->geometry());
    }
    return g;
}

TEST_F(MainWindow, CollapseThenExpandRestoresEveryGeometry) {
    for (const Size dpi : {Size{96, 96}, Size{144, 144}}) {
        SCOPED_TRACE(dpi.width);
        desktop.SetScreenDensity(dpi);
        TestMainWindow& w = Open();
        const Geometry expanded = Measure(w);

        w.SendCommand(Cmd::kCollapse);
        const Geometry collapsed = Measure(w);
        EXPECT_FALSE(w.Expanded());
        // Collapsing takes 232 rows off the window's height, keeps its top-left, hides the board,
        // and moves each button up by 232.
        EXPECT_EQ(w.Offset(), 232);
        EXPECT_EQ(collapsed.window, expanded.window - QSize(0, 232));
        EXPECT_EQ(collapsed.topLeft, expanded.topLeft);
        EXPECT_FALSE(collapsed.displayVisible);
        for (std::size_t i = 0; i < expanded.buttons.size(); ++i) {
            EXPECT_EQ(collapsed.buttons[i], expanded.buttons[i].translated(0, -232));
        }
        // Show Hint is disabled while collapsed, and the collapse button changes its text and
        // faces to Expand.
        EXPECT_FALSE(Button(Cmd::kShowHint).isEnabled());
        EXPECT_EQ(Button(Cmd::kCollapse).text(), QStringLiteral("Expand"));
        EXPECT_EQ(Rgb(Button(Cmd::kCollapse).FaceImage(CBitmapBtn::Face::normal)), Rgb(ResourceImage(141)));
        EXPECT_EQ(Rgb(Button(Cmd::kCollapse).FaceImage(CBitmapBtn::Face::disabled)), Rgb(ResourceImage(161)));

        w.SendCommand(Cmd::kCollapse);
        EXPECT_EQ(Measure(w), expanded);
        EXPECT_TRUE(w.Expanded());
        EXPECT_TRUE(Button(Cmd::kShowHint).isEnabled());
        EXPECT_EQ(Button(Cmd::kCollapse).text(), QStringLiteral("Collapse"));
        EXPECT_EQ(Rgb(Button(Cmd::kCollapse).FaceImage(CBitmapBtn::Face::hover)), Rgb(ResourceImage(139)));
    }
}

// Show Hint needs both conditions cleared. Expanding while auto-playing keeps it off, collapsing
// and then stopping auto-play keeps it off, and only expanding with auto-play stopped turns it
// back on.
TEST_F(MainWindow, ShowHintStaysDisabledWhileCollapsedOrAutoPlaying) {
    TestMainWindow& w = Open();
    w.SendCommand(Cmd::kCollapse);
    w.SetAutoPlayButton(true);
    w.SendCommand(Cmd::kCollapse);
    EXPECT_FALSE(Button(Cmd::kShowHint).isEnabled());
    w.SendCommand(Cmd::kCollapse);
    w.SetAutoPlayButton(false);
    EXPECT_FALSE(Button(Cmd::kShowHint).isEnabled());
    w.SendCommand(Cmd::kCollapse);
    EXPECT_TRUE(Button(Cmd::kShowHint).isEnabled());
}

TEST_F(MainWindow, CloseBoxExitAndCloseMessageRemoveTheTrayIconAndEndTheDialog) {
    struct Case {
        const char* name;
        void (*close)(TestMainWindow&);
    };
    // Four close paths, each expected to hide the window, reject the dialog, and remove the tray
    // icon once.
    const Case cases[] = {
        {"close box", [](TestMainWindow& w) { w.close(); }},
        {"WM_CLOSE", [](TestMainWindow& w) { w.SendMessage(Msg::kClose); }},
        {"Exit in the tray menu", [](TestMainWindow& w) { w.SendCommand(Cmd::kAppExit); }},
        {"system menu close", [](TestMainWindow& w) { w.SendMessage(Msg::kSysCommand, SysCmd::kClose); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMainWindow& w = Open();
        c.close(w);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Rejected);
        EXPECT_EQ(w.trayRemovals, 1);
    }
}

TEST_F(MainWindow, EscapeEndsTheDialogWithoutTheCloseMessage) {
    TestMainWindow& w = Open();
    // Escape ends the dialog without going through the close path, so the tray icon is not
    // removed.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w, &escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.trayRemovals, 0);
}

TEST_F(MainWindow, EnterPressesShowHint) {
    TestMainWindow& w = Open();
    // Return runs Show Hint and nothing else, and the window stays open.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    EXPECT_EQ(w.handled, std::vector<std::string>{"ShowHint"});
    EXPECT_TRUE(w.isVisible());
}

TEST_F(MainWindow, MinimisingIntoTheTrayArmsTheHidingTimer) {
    {
        TestMainWindow& w = Open();
        w.SendMessage(Msg::kSysCommand, SysCmd::kMinimize);
        EXPECT_TRUE(w.isMinimized());
        // Without MinimizeToTray, minimising arms no hiding timer.
        EXPECT_FALSE(timers.IsArmed(103));
    }
    WriteSettings("[GENERAL]\nMinimizeToTray:=1\n");
    TestMainWindow& w = Open();
    w.SendMessage(Msg::kSysCommand, SysCmd::kMinimize);
    EXPECT_TRUE(w.isMinimized());
    // With it, timer 103 is armed for 100 ms. After 99 ms it has not fired; at 100 it fires once
    // and is disarmed.
    EXPECT_EQ(timers.Period(103), 100u);
    timers.RunFor(99);
    EXPECT_EQ(w.trayTimers, 0);
    timers.RunFor(1);
    EXPECT_EQ(w.trayTimers, 1);
    EXPECT_FALSE(timers.IsArmed(103));
}

TEST_F(MainWindow, AnswersTheIconAndTrayMessages) {
    TestMainWindow& w = Open();
    EXPECT_EQ(w.SendMessage(Msg::kQueryDragIcon), static_cast<intptr_t>(w.BigIcon().cacheKey()));
    EXPECT_EQ(w.SendMessage(Msg::kTrayNotify, 1, 0x204), 0);
}

TEST_F(MainWindow, KnowsWhenAScreenPointIsOnTheAutoPlayButton) {
    TestMainWindow& w = Open();
    // The move makes screen coordinates differ from window coordinates; (50,16) lies inside each
    // 107x32 button.
    w.move(300, 200);
    QApplication::processEvents();
    const QPoint inside = Button(Cmd::kAutoPlay).mapToGlobal(QPoint(50, 16));
    const QPoint onShowHint = Button(Cmd::kShowHint).mapToGlobal(QPoint(50, 16));
    EXPECT_TRUE(w.IsOverAutoPlayButton(Point{inside.x(), inside.y()}));
    EXPECT_FALSE(w.IsOverAutoPlayButton(Point{onShowHint.x(), onShowHint.y()}));
}

TEST_F(MainWindow, PassesBoardAndHintToTheDisplay) {
    TestMainWindow& w = Open();
    // The board text and hint index pass to the display unchanged; the hint's point is read back
    // from the display.
    w.DisplaySetBoard("...X....");
    w.DisplaySetHint({3});
    EXPECT_EQ(w.Display().Board(), "...X....");
    EXPECT_EQ(w.Display().HintPoint(0), QPoint(60, 80));
    EXPECT_TRUE(w.SetLabelText(0, std::string("Game Not Found"), true));
    // Slot 5 is rejected with false; slot 0 takes the text.
    EXPECT_FALSE(w.SetLabelText(5, std::string("nowhere"), true));
    EXPECT_EQ(w.LabelText(0), QStringLiteral("Game Not Found"));
}

// Saves a picture into the build folder for a person to look at; a failed save fails the test.
void Save(QWidget& widget, const char* name) {
    const QString path = QStringLiteral(WENZO_BINARY_DIR "/tests/app/") + QString::fromLatin1(name);
    EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
}

TEST_F(MainWindow, RendersExpandedCollapsedAndWithTheStopFace) {
    TestMainWindow& w = Open();
    w.SetLabelText(0, std::string("Monitoring game..."), true);
    w.SetLabelText(1, std::string("00:12:34"), true);
    w.SetLabelText(4, std::string("Tokens: 7"), true);
    const int top = w.ClientTop();
    const QImage expanded = w.grab().toImage();
    Save(w, "main-window-expanded.png");
    // The skin fills the client area below the menu; the AutoPlay face sits at its place.
    EXPECT_EQ(expanded.size(), QSize(227, top + 328));
    EXPECT_EQ(expanded.pixel(2, top + 2), Rgb(w.Skin()).pixel(2, 2));
    EXPECT_EQ(expanded.pixel(114 + 53, top + 235 + 16), Rgb(ResourceImage(150)).pixel(53, 16));

    w.SetAutoPlayButton(true);
    const QImage stop = w.grab().toImage();
    Save(w, "main-window-stop.png");
    // With auto-play on, the AutoPlay face changes, and so does the Show Hint button's face at x =
    // 6.
    EXPECT_EQ(stop.pixel(114 + 53, top + 235 + 16), Rgb(ResourceImage(153)).pixel(53, 16));
    EXPECT_EQ(stop.pixel(6 + 53, top + 235 + 16), Rgb(ResourceImage(163)).pixel(53, 16));
    w.SetAutoPlayButton(false);

    w.SendCommand(Cmd::kCollapse);
    const QImage collapsed = w.grab().toImage();
    Save(w, "main-window-collapsed.png");
    // Collapsed, the window is 328 - 232 = 96 rows below the top, and client row 90 shows skin row
    // 232 + 90 = 322.
    EXPECT_EQ(collapsed.size(), QSize(227, top + 96));
    // The collapsed window shows the skin from row 232 down.
    EXPECT_EQ(collapsed.pixel(2, top + 90), Rgb(w.Skin()).pixel(2, 232 + 90));

    desktop.SetScreenDensity({144, 144});
    // Saved only for inspection; nothing about it is checked.
    Save(Open(), "main-window-144dpi.png");
}

QMenuBar* MakeMenuBar(TestMainWindow& w) {
    // Three menus; only the first holds an action, bound to the program options command.
    auto* bar = new QMenuBar;
    QMenu* options = bar->addMenu(QStringLiteral("Options"));
    w.BindCommand(options->addAction(QStringLiteral("Program options")), Cmd::kProgramOptions);
    bar->addMenu(QStringLiteral("Rooms"));
    bar->addMenu(QStringLiteral("Help"));
    return bar;
}

TEST_F(MainWindow, AMenuBarSitsAboveTheSkinAndMovesEverythingDown) {
    for (const Size dpi : {Size{96, 96}, Size{144, 144}}) {
        SCOPED_TRACE(dpi.width);
        desktop.SetScreenDensity(dpi);
        window = std::make_unique<TestMainWindow>();
        TestMainWindow& w = *window;
        // The menu bar is set before InitDialog, so the layout counts its height from the start.
        w.SetMenuBar(MakeMenuBar(w));
        const int bar = w.MenuBar()->height();
        ASSERT_GT(bar, 0);
        w.InitDialog();
        w.show();
        QApplication::processEvents();

        EXPECT_EQ(w.ClientRect().top(), bar);
        // The menu bar adds to the window, as a Windows menu adds to the outer size; the skin keeps its size.
        EXPECT_EQ(w.size(), QSize(227, 328 + bar));
        EXPECT_EQ(w.Display().geometry(),
                  dpi.width == 96 ? QRect(8, 11 + bar, 212, 177) : QRect(8, 11 + bar, 220, 180));
        EXPECT_EQ(w.MenuBar()->geometry(), QRect(0, 0, w.width(), bar));
        EXPECT_EQ(Button(Cmd::kAutoPlay).geometry(), QRect(114, 235 + bar, 107, 32));
        EXPECT_EQ(w.TickerPlace().geometry(), QRect(227 - 75, bar + 328 - 17, 71, 14));
        EXPECT_EQ(w.SlotRect(0).bottom(), w.height() - 4);
        // Slot 2's top is (328 + bar) - 137 = bar + 191, the same place the density test finds at
        // top + 191.
        EXPECT_EQ(w.SlotRect(2).top(), w.height() - 137);

        const QImage picture = w.grab().toImage();
        EXPECT_EQ(picture.pixel(114 + 53, 235 + bar + 16), Rgb(ResourceImage(150)).pixel(53, 16));
        EXPECT_EQ(picture.pixel(2, bar + 2), Rgb(w.Skin()).pixel(2, 2));
        if (dpi.width == 96) {
            Save(w, "main-window-menu.png");
        }

        const Geometry expanded = Measure(w);
        w.SendCommand(Cmd::kCollapse);
        // Collapsing shows skin row 232 + 2 right under the bar, and expanding restores every
        // geometry.
        EXPECT_EQ(w.grab().toImage().pixel(2, bar + 2), Rgb(w.Skin()).pixel(2, 232 + 2));
        w.SendCommand(Cmd::kCollapse);
        EXPECT_EQ(Measure(w), expanded);

        w.handled.clear();
        std::string modal;
        RejectModal(&modal);
        // The bound action goes to the overridden options handler, whose base call opens the
        // dialog that RejectModal closes.
        w.MenuBar()->actions().front()->menu()->actions().front()->trigger();
        EXPECT_EQ(w.handled, std::vector<std::string>{"Options"});
        EXPECT_EQ(modal, "CProgramOptions");
    }
}

// A window manager whose frame leaves the window narrower than the skin: the menu's titles are fitted
// again to what is left, all on the bar, and the skin stays right under it.
TEST_F(MainWindow, MenuTitlesFitAgainWhenTheWindowComesOutNarrower) {
    CBaseTemplateDlg& w = OpenReal();
    QMenuBar* bar = w.MenuBar();
    ASSERT_NE(bar, nullptr);
    const QFont before = bar->font();
    // Three quarters of the width the bar would like, so the titles cannot fit at their starting
    // font size.
    const int narrow = bar->sizeHint().width() * 3 / 4;
    w.setFixedSize(narrow, w.height());
    // Events are processed twice so that work posted while handling the resize also runs.
    QApplication::processEvents();
    QApplication::processEvents();
    // The titles are fitted by shrinking the font; every title's place must then lie inside the
    // bar.
    EXPECT_LT(bar->font().pointSizeF(), before.pointSizeF());
    EXPECT_LE(bar->sizeHint().width(), narrow);
    for (QAction* action : bar->actions()) {
        EXPECT_TRUE(bar->rect().contains(bar->actionGeometry(action))) << action->text().toStdString();
    }
    EXPECT_EQ(w.ClientRect().top(), bar->height());
    // The skin keeps its 328 rows right under the bar, and the board keeps its 11-row offset from
    // the bar.
    EXPECT_EQ(w.height(), bar->height() + 328);
    EXPECT_EQ(w.Display().y(), bar->height() + 11);
}

TEST_F(MainWindow, TheApplicationRunsTheWindowUntilExitEvenWhileItIsHidden) {
    // No news download: its worker would still be inside the TLS library when the test program ends.
    desktop.SetKeyDown(VirtualKey::kControl, true);
    CBaseTemplateApp app;
    // The brief text goes into status slot 0 and the full text into its tooltip, as the checks
    // after the run show.
    app.SetStartupProblem("Hints only: no input", "The X server has no XTEST extension, so no input can be sent.");
    QString status;
    QString tip;
    bool sawWindow = false;
    bool runsHidden = false;
    // Runs once InitInstance has built the window and entered its event loop.
    QTimer::singleShot(0, [&] {
        CBaseTemplateDlg* w = app.MainWnd();
        sawWindow = w != nullptr && w->isVisible() && MainWindowHandle != 0;
        if (w) {
            status = w->LabelText(0);
            tip = w->SlotToolTip(0);
            // Hidden, as in the tray: the program goes on until Exit.
            w->hide();
            // Checks on a later turn of the loop that the hidden window still exists, then sends
            // Exit to end the run.
            QTimer::singleShot(0, [&] {
                runsHidden = app.MainWnd() != nullptr;
                if (runsHidden) {
                    app.MainWnd()->SendCommand(Cmd::kAppExit);
                }
            });
        }
    });
    // A guard in case the exit command does not get through.
    QTimer guard;
    guard.setSingleShot(true);
    // If a modal dialog holds up the exit, the guard closes it after 10 s; guard.isActive() at the
    // end shows it never fired.
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    });
    guard.start(10000);
    // InitInstance returns only after the window has ended, and reports false.
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(sawWindow);
    EXPECT_TRUE(runsHidden);
    // In brief where the status line has room, in full when the pointer rests on it.
    EXPECT_EQ(status, QStringLiteral("Hints only: no input"));
    EXPECT_EQ(tip, QStringLiteral("The X server has no XTEST extension, so no input can be sent."));
    // After exit, both the main window and the published handle are cleared.
    EXPECT_EQ(app.MainWnd(), nullptr);
    EXPECT_EQ(MainWindowHandle, WindowHandle{0});
    EXPECT_TRUE(guard.isActive());
}

}  // namespace
