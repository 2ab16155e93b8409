#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "control/MainDialogView.h"
#include "control/PlayControl.h"
#include "engine/Engine.h"
#include "screen/GameScreen.h"
#include "shell/MessageMap.h"
#include "ticker/StatusBarTicker.h"
#include "winapp/TrayIcon.h"
#include "winapp/Win32TimerHost.h"
#include "winui/CSkinDialog.h"
#include "winui/WenzoDisplay.h"

class TraceOutput;

// The companion's main window on Windows: dialog template 102 with menu 129, painted from skin 156,
// with the board picture, the four bitmap buttons and the status texts. Everything it receives goes
// through one routing table keyed by the Windows message numbers and command ids; the play control
// does the monitoring and playing behind MainDialogView.
class CBaseTemplateDlg : public CSkinDialog, public MainDialogView {
public:
    CBaseTemplateDlg();
    ~CBaseTemplateDlg() override;

    // --- routing ---
    // Through the routing table; false when the table has no entry (the dialog's default applies).
    bool Route(unsigned message, uintptr_t wParam, intptr_t lParam, intptr_t& result);
    void SendCommand(int commandId);
    const MessageMap& Routes() const { return m_routes; }

    // Every change of the status line, and each start-up step, as a line of the trace.
    void SetTrace(TraceOutput* trace) { m_pTrace = trace; }
    void SetBlindReason(std::string reason) { m_playControl.SetBlindReason(std::move(reason)); }

    // --- MainDialogView ---
    bool SetLabelText(int slot, const std::string& text, bool invalidate) override;
    void SetAutoPlayButton(bool on) override;
    bool IsExpanded() const override { return m_bExpanded; }
    void DisplaySetBoard(const std::string& snapshotText) override;
    void DisplaySetHint(const std::vector<int32_t>& actionList) override;
    bool IsOverAutoPlayButton(Point screen) override;

    // --- what the window owns ---
    Engine& GetEngine() { return m_engine; }
    GameScreen& Screen() { return m_screen; }
    WenzoDisplay& Display() { return m_display; }
    TrayIcon& Tray() { return m_tray; }
    PlayControl& Control() { return m_playControl; }
    Win32TimerHost& Timers() { return m_timers; }
    HICON BigIcon() const { return m_hIcon; }
    HICON TestPlayIcon() const { return m_hTestPlayIcon; }
    HICON BrowseIcon() const { return m_hBrowseIcon; }
    const std::vector<std::string>& StartupSteps() const { return m_startupSteps; }
    const std::string& StartupSoundPath() const { return m_startupSoundPath; }

protected:
    BOOL OnInitDialog() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
    // Enter would end the dialog as OK; the main window ends only by close, Escape and Exit.
    void OnOK() override {}
    void OnDestroyed() override;

private:
    void BuildRoutes();
    // The template laid out with the base units of 8-point MS Sans Serif, whatever font stands in for
    // it here (Wine's is a pixel shorter): the client area is then the skin's 227 × 328 pixels.
    void PlaceFromTemplate();
    bool StartUp();
    void Step(const char* name);
    void ApplyWindowOrder(bool bringToFront);
    void LayOutControls();
    void AdjustForScreenDensity();
    void OnSysCommand(uintptr_t command);
    void OnPaintMessage();
    void OnTimer(int id);
    void OnClose();
    void OnCollapse();
    void OnProgramOptions();
    void OnAbout();
    void StartTickerThread();
    void MoveControl(int id, const Rect& rect, bool repaint);

    Engine m_engine;
    GameScreen m_screen;
    WenzoDisplay m_display;
    Win32TimerHost m_timers;
    PlayControl m_playControl{*this, m_screen, m_engine};
    TrayIcon m_tray;
    HICON m_hIcon = nullptr;
    HICON m_hSmallIcon = nullptr;
    HICON m_hTestPlayIcon = nullptr;
    HICON m_hBrowseIcon = nullptr;
    MessageMap m_routes;
    std::shared_ptr<StatusBarTicker> m_ticker = std::make_shared<StatusBarTicker>();
    std::vector<std::string> m_tickerKeywords;
    uint32_t m_nShownBoardPicture = 0;
    std::array<bool, 8> m_shownMarkerPictures{};
    TraceOutput* m_pTrace = nullptr;
    std::string m_startupSoundPath;
    std::vector<std::string> m_startupSteps;
    bool m_bInitialised = false;
};
