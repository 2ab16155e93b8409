#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "control/PlayControl.h"
#include "engine/Engine.h"
#include "screen/GameScreen.h"
#include "shell/MainWindowView.h"
#include "shell/MessageMap.h"
#include "ticker/StatusBarTicker.h"

// The main window's behaviour, whatever toolkit draws it: the routing of every message and command
// id, the start-up sequence (recorded step by step), the layout for the screen's density,
// Collapse/Expand, the options command and the window order. It owns the engine, the game screen
// and the play control for the window's whole life. A shell's CBaseTemplateDlg derives from it and
// implements MainWindowView; the command handlers are virtual so that a test can watch the routing.
//
// Its numbered timers run on CurrentTimerHost(); the handler is installed at start-up.
class MainWindowLogic : public MainWindowView {
public:
    MainWindowLogic();
    ~MainWindowLogic() override;
    MainWindowLogic(const MainWindowLogic&) = delete;
    MainWindowLogic& operator=(const MainWindowLogic&) = delete;

    // A message through the routing table; 0 for one it does not route.
    intptr_t HandleMessage(unsigned message, uintptr_t wParam = 0, intptr_t lParam = 0);
    void HandleCommand(int commandId);
    const MessageMap& Routes() const { return m_routes; }

    // Writes every change of the status line (slot 0) as "wenzo: status: TEXT", for scripts and
    // end-to-end tests, which cannot read the skinned window's text; an empty writer writes nothing.
    void SetStatusTrace(std::function<void(const std::string& line)> writeLine) {
        m_traceStatus = std::move(writeLine);
    }

    // Ends the timers and withdraws the published window handle; the shell calls it first thing in
    // its destructor, while the window is still whole.
    void ShutDown();

    Engine& GetEngine() { return m_engine; }
    GameScreen& Screen() { return m_screen; }
    // The monitoring cycle, the play commands and auto-play. It keeps the window's m_bReady,
    // m_bElapsedEnabled and m_autoPlayStart, so that it runs the same on virtual time in tests.
    PlayControl& Control() { return m_playControl; }
    StatusBarTicker& Ticker() { return *m_ticker; }
    // The same ticker for the news strip's thread, which takes it over once started.
    const std::shared_ptr<StatusBarTicker>& SharedTicker() const { return m_ticker; }
    const std::vector<std::string>& TickerKeywords() const { return m_tickerKeywords; }
    // The start-up steps in the order they ran (for tests and diagnostics).
    const std::vector<std::string>& StartupSteps() const { return m_startupSteps; }
    // The start-up sound's file, empty when none was started.
    const std::string& StartupSoundPath() const { return m_startupSoundPath; }

    // The file the start-up sound plays: SoundFile as FindSoundFile finds it, while "Play sound on
    // startup" is on and a file is named; else empty.
    static std::string StartupSoundFile();

protected:
    // --- message handlers ---
    bool StartUp();
    intptr_t OnSysCommand(uintptr_t command);
    void OnTimer(int id);
    void OnClose();

    // --- command handlers with shared work ---
    virtual void OnAutoPlay();
    virtual void OnShowHint();
    virtual void OnPlayHint();
    virtual void OnCollapse();
    virtual void OnProgramOptions();
    virtual void OnAppExit();
    // Timers 104 to 112: monitoring, auto-play and the solver waits.
    virtual void OnPlayTimer(int id);
    // Timer 103: hide into the tray.
    virtual void OnTrayTimer();

    // A shell's SetLabelText calls it before it stores the text.
    void TraceLabel(int slot, const std::string& text);

    // Topmost or not from AlwaysOnTop; at start-up a topmost window also comes to the front.
    void ApplyWindowOrder(bool bringToFront);
    // The settings file read again, and what shows them brought up to date.
    void ApplySettings();
    void PlayStartupSound();
    void LayOutControls();
    void AdjustForScreenDensity();

private:
    void BuildRoutes();
    void Step(const char* name) { m_startupSteps.emplace_back(name); }

    Engine m_engine;
    GameScreen m_screen;
    PlayControl m_playControl{*this, m_screen, m_engine};
    std::shared_ptr<StatusBarTicker> m_ticker = std::make_shared<StatusBarTicker>();
    std::vector<std::string> m_tickerKeywords;
    std::string m_startupSoundPath;
    MessageMap m_routes;
    WindowHandle m_hOwnWindow = 0;
    bool m_bInitialised = false;
    std::vector<std::string> m_startupSteps;
    std::function<void(const std::string&)> m_traceStatus;
};
