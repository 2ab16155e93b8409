/*
 * Runs the main window's behaviour whatever toolkit shows it. The constructor fills a route table
 * from message and command ids to handler methods. The shell then feeds window messages in through
 * HandleMessage, and button or menu picks through HandleCommand. The init-dialog message runs
 * StartUp, a fixed order of steps each reported through Step; it ends by routing the timer host
 * back into HandleMessage and starting the play control. ShutDown, which the destructor also runs,
 * undoes the timer hook and the window registration that StartUp made.
 */
#include "shell/MainWindowLogic.h"

#include <cstdlib>
#include <ctime>
#include <optional>

#include "platform/TimerHost.h"
#include "screen/WindowDiscovery.h"
#include "settings/ProgramPaths.h"
#include "settings/Settings.h"
#include "shell/MainWindowLayout.h"
#include "shell/MessageIds.h"
#include "shell/SkinDialogState.h"
#include "ticker/TickerDownload.h"

using namespace MainWindowLayout;

MainWindowLogic::MainWindowLogic() {
    BuildRoutes();
}

MainWindowLogic::~MainWindowLogic() {
    // ShutDown tests its own flags, so an earlier call followed by this one does the work only
    // once.
    ShutDown();
}

void MainWindowLogic::ShutDown() {
    if (m_bInitialised) {
        m_bInitialised = false;
        // The timer hook goes before the play control stops, so no later timer reaches this
        // object.
        CurrentTimerHost().SetHandler({});
        m_playControl.Stop();
    }
    // Unregisters only while the shared MainWindowHandle still holds this window's handle, then
    // zeroes it.
    if (MainWindowHandle != 0 && m_hOwnWindow == MainWindowHandle) {
        CurrentPlatform().UnregisterOwnWindow(MainWindowHandle);
        MainWindowHandle = 0;
    }
}

void MainWindowLogic::BuildRoutes() {
    // Each handler returns the message result; handlers with no value use the comma operator to
    // return 0.
    m_routes.AddMessage(Msg::kInitDialog, [this](uintptr_t, intptr_t) { return intptr_t{StartUp()}; });
    m_routes.AddMessage(Msg::kSysCommand, [this](uintptr_t w, intptr_t) { return OnSysCommand(w); });
    m_routes.AddMessage(Msg::kPaint, [this](uintptr_t, intptr_t) { return OnPaint(), intptr_t{0}; });
    m_routes.AddMessage(Msg::kQueryDragIcon, [this](uintptr_t, intptr_t) { return OnQueryDragIcon(); });
    m_routes.AddMessage(Msg::kTimer,
                        [this](uintptr_t w, intptr_t) { return OnTimer(static_cast<int>(w)), intptr_t{0}; });
    m_routes.AddMessage(Msg::kClose, [this](uintptr_t, intptr_t) { return OnClose(), intptr_t{0}; });
    m_routes.AddMessage(Msg::kTrayNotify, [this](uintptr_t w, intptr_t l) { return OnTrayNotify(w, l); });

    m_routes.AddCommand(Cmd::kAutoPlay, [this] { OnAutoPlay(); });
    m_routes.AddCommand(Cmd::kShowHint, [this] { OnShowHint(); });
    m_routes.AddCommand(Cmd::kPlayHint, [this] { OnPlayHint(); });
    m_routes.AddCommand(Cmd::kCollapse, [this] { OnCollapse(); });
    m_routes.AddCommand(Cmd::kProgramOptions, [this] { OnProgramOptions(); });
    // The tray menu's options entry shares the options handler.
    m_routes.AddCommand(Cmd::kTrayOptions, [this] { OnProgramOptions(); });
    m_routes.AddCommand(Cmd::kRequestFeature, [this] { OnRequestFeature(); });
    m_routes.AddCommand(Cmd::kAbout, [this] { OnAbout(); });
    m_routes.AddCommand(Cmd::kWebsite, [this] { OnWebsite(); });
    m_routes.AddCommand(Cmd::kBugReport, [this] { OnBugReport(); });
    m_routes.AddCommand(Cmd::kKelu, [this] { OnKelu(); });
    m_routes.AddCommand(Cmd::kInstructions, [this] { OnInstructions(); });
    m_routes.AddCommand(Cmd::kTrayRestore, [this] { OnTrayRestore(); });
    m_routes.AddCommand(Cmd::kAppExit, [this] { OnAppExit(); });
}

intptr_t MainWindowLogic::HandleMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    // Starts at 0, the result for a message that no route sets.
    intptr_t result = 0;
    m_routes.Dispatch(message, wParam, lParam, result);
    return result;
}

void MainWindowLogic::HandleCommand(int commandId) {
    // Only the low 16 bits carry the id, as in a command message's wParam: 0x000103EB becomes
    // 1003.
    HandleMessage(Msg::kCommand, static_cast<uintptr_t>(commandId) & 0xFFFF, 0);
}

// --- start-up ---

bool MainWindowLogic::StartUp() {
    StartSkin();
    Step("skin");

    SetWindowIcons();
    Step("icons");

    AttachDisplay();
    Step("display");

    LoadSmallIcons();
    Step("small icons");

    std::srand(static_cast<unsigned>(std::time(nullptr)));
    Step("seed");

    // Settings are loaded here because the always-hint flag, the window order and the start-up
    // sound read them next.
    LoadSettings();
    DisplaySetAlwaysHint(AlwaysHint);
    Step("settings");

    ApplyWindowOrder(true);
    Step("window order");

    PlayStartupSound();
    Step("sound");

    m_playControl.m_bElapsedEnabled = false;
    m_playControl.m_bReady = true;
    Step("ready");

    SetLabelText(2, "Rounds: 0", true);
    SetLabelText(3, "HiScore: 0", true);
    Step("labels");

    // Registered before the tray record and the ticker set-up, which both use MainWindowHandle.
    m_hOwnWindow = CurrentPlatform().RegisterOwnWindow(NativeWindowId(), kWindowClass, kTitle);
    MainWindowHandle = m_hOwnWindow;
    Step("window handle");
    FillTrayIconData();
    Step("tray record");

    // The template layout comes first so the density step can override the board picture's place
    // and the outer size.
    LayOutControls();
    Step("layout");
    AdjustForScreenDensity();
    Step("density");

    for (std::string keyword : StatusBarTicker::DefaultKeywords()) {
        m_tickerKeywords.push_back(std::move(keyword));
    }
    Step("ticker keywords");
    // Holding Ctrl while the program starts switches the news off for the run; without a news
    // address there is nothing to fetch, and no connection is made at all.
    const std::string newsUrl = TickerUrl();
    const auto ctrlDown = [] { return (CurrentPlatform().AsyncKeyState(VirtualKey::kControl) & 0x8000) != 0; };
    // Both the ticker set-up and its thread need a news address and Ctrl released.
    if (!newsUrl.empty() && !ctrlDown()) {
        m_ticker->Setup(MainWindowHandle, Ctl::kTickerPlace, newsUrl, m_tickerKeywords, StatusBarTicker::kTextColour,
                        StatusBarTicker::kBackgroundColour);
        Step("ticker set-up");
    }
    if (!newsUrl.empty() && !ctrlDown()) {
        StartTickerThread();
        Step("ticker thread");
    }

    // The hook is installed before the play control starts, so any timer it sets is routed back
    // through OnTimer.
    CurrentTimerHost().SetHandler([this](int id) { HandleMessage(Msg::kTimer, static_cast<uintptr_t>(id), 0); });
    m_bInitialised = true;
    m_playControl.Start();
    Step("timers");
    return true;
}

void MainWindowLogic::TraceLabel(int slot, const std::string& text) {
    // Only slot 0 is traced, and only when the text differs from what the slot shows now, so this
    // has to run before the slot is updated.
    if (m_traceStatus && slot == 0 && SkinState().SlotText(0) != text) {
        m_traceStatus("wenzo: status: " + text);
    }
}

void MainWindowLogic::ApplyWindowOrder(bool bringToFront) {
    // The window comes forward only when always-on-top is set and the caller asks for it.
    SetWindowOrder(AlwaysOnTop, AlwaysOnTop && bringToFront);
}

void MainWindowLogic::ApplySettings() {
    LoadSettings();
    DisplaySetAlwaysHint(AlwaysHint);
}

std::string MainWindowLogic::StartupSoundFile() {
    // No path when the start-up sound is off or no file is named; otherwise FindSoundFile resolves
    // the name.
    if (!PlaySoundOnStart2 || SoundFile.empty()) return {};
    return FindSoundFile(SoundFile);
}

void MainWindowLogic::PlayStartupSound() {
    const std::string path = StartupSoundFile();
    if (!path.empty() && PlaySoundFile(path)) {
        // The path is remembered only when playback started.
        m_startupSoundPath = path;
    }
}

void MainWindowLogic::LayOutControls() {
    // The ticker placeholder is placed from the client size at this moment.
    PlaceControl(Ctl::kTickerPlace, TickerPlace(ClientSize()), false);
    for (const ControlPlace& place : kButtonPlaces) {
        PlaceControl(place.id, place.rect, true);
    }
}

void MainWindowLogic::AdjustForScreenDensity() {
    // 144 dpi at a ratio of 1.5 leaves 96, so nothing changes; 144 dpi at a ratio of 1 gets the
    // 1.21 height factor.
    const std::optional<DensityLayout> layout = LayoutForDensity(
        WindowDensity(ScreenDensity(CurrentPlatform().ScreenDensity()), DevicePixelRatio()), SkinSize());
    if (!layout) {
        return;
    }
    PlaceControl(Ctl::kDisplay, layout->display, true);
    SetOuterSize(layout->outer);
}

// --- messages ---

intptr_t MainWindowLogic::OnSysCommand(uintptr_t command) {
    // Minimised into the tray a moment after the window has minimised the usual way.
    if ((command & 0xFFF0) == SysCmd::kMinimize && MinimizeToTray) {
        // The command's low four bits are ignored in the comparison; this 100 ms timer ends in
        // OnTrayTimer.
        CurrentTimerHost().SetTimer(PlayControl::kTrayTimer, 100);
    }
    return DefaultSysCommand(command);
}

void MainWindowLogic::OnTimer(int id) {
    // Ids above kTrayTimer up to kLastTimer belong to the play control; any other id is ignored.
    if (id == PlayControl::kTrayTimer) {
        OnTrayTimer();
    } else if (id > PlayControl::kTrayTimer && id <= PlayControl::kLastTimer) {
        OnPlayTimer(id);
    }
}

void MainWindowLogic::OnClose() {
    // The tray icon is removed before the dialog ends, whether the close came from the window or
    // from OnAppExit.
    RemoveTrayIcon();
    EndMainDialog();
}

// --- commands ---

void MainWindowLogic::OnAutoPlay() {
    m_playControl.OnAutoPlay();
}

void MainWindowLogic::OnShowHint() {
    m_playControl.OnShowHint();
}

void MainWindowLogic::OnPlayHint() {
    m_playControl.OnPlayHint();
}

void MainWindowLogic::OnCollapse() {
    SkinDialogState& skin = SkinState();
    skin.m_nCollapseOffset = kCollapseOffset;
    // The current state decides the direction: expanded means this call collapses with a shift of
    // -232; otherwise the shift is +232.
    const bool collapsing = skin.m_bExpanded;
    const int shift = CollapseShift(collapsing);
    ShowControl(Ctl::kDisplay, !collapsing);
    for (const ControlPlace& place : kButtonPlaces) {
        // Buttons move from where they are now, so a collapse followed by an expand puts them
        // back.
        PlaceControl(place.id, Moved(ControlRect(place.id), 0, shift), true);
    }
    const Size outer = OuterSize();
    SetOuterSize({outer.width, outer.height + shift});
    if (collapsing) {
        // Show Hint cannot be used while the window is collapsed.
        EnableControl(Cmd::kShowHint, false);
        SetControlText(Cmd::kCollapse, "Expand");
        skin.m_bExpanded = false;
    } else {
        // The STOP face is up exactly while auto-play runs.
        EnableControl(Cmd::kShowHint, !skin.IsAutoPlayFaceUp());
        SetControlText(Cmd::kCollapse, "Collapse");
        skin.m_bExpanded = true;
    }
    SetCollapseButton(skin.m_bExpanded);
    RepaintWindow();
}

void MainWindowLogic::OnProgramOptions() {
    // Settings and window order are reapplied only when the dialog returns true; the window is not
    // brought forward.
    if (RunOptionsDialog()) {
        ApplySettings();
        ApplyWindowOrder(false);
    }
}

void MainWindowLogic::OnAppExit() {
    // Exit goes through the close path, so the tray icon is removed as well.
    HandleMessage(Msg::kClose);
}

void MainWindowLogic::OnPlayTimer(int id) {
    m_playControl.OnTimer(id);
}

void MainWindowLogic::OnTrayTimer() {
    // Killed first so the timer acts only once.
    CurrentTimerHost().KillTimer(PlayControl::kTrayTimer);
    HideIntoTray();
}
