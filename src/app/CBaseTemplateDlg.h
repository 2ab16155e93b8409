#pragma once

#include <QIcon>
#include <QRect>
#include <QSize>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/MessageMap.h"
#include "control/MainDialogView.h"
#include "control/PlayControl.h"
#include "engine/Engine.h"
#include "screen/GameScreen.h"
#include "ticker/StatusBarTicker.h"
#include "ui/CSkinDialog.h"
#include "ui/WenzoDisplay.h"

class QAction;
class QMenuBar;
class TrayIcon;

// The companion's main window: the skinned dialog with the board picture, the four bitmap buttons
// and the status texts. Everything it receives goes through one routing table (MessageMap) keyed
// by Windows message numbers and command ids: buttons, menu actions, timers, paint, close and
// minimise all arrive there, and SendMessage / SendCommand reach the same table from outside.
//
// Its numbered timers run on CurrentTimerHost(); the handler is installed at start-up.
class CBaseTemplateDlg : public CSkinDialog, public MainDialogView {
public:
    static constexpr int kDialogId = 102;
    static constexpr int kSkinId = 156;
    static constexpr int kIconId = 128;
    static constexpr int kTestPlayIconId = 133;
    static constexpr int kBrowseIconId = 134;
    static constexpr int kCollapseOffset = 232;
    static constexpr const char* kTitle = "Vexlo Wenzo 1.0 - Kelu version";
    static constexpr const char* kWindowClass = "Wenzo";

    // Dialog template 102, in dialog units.
    static constexpr QSize kTemplateSize{151, 202};
    static constexpr QRect kTemplateShowHint{5, 147, 70, 22};
    static constexpr QRect kTemplateAutoPlay{76, 147, 70, 22};
    static constexpr QRect kTemplatePlayHint{5, 168, 70, 22};
    static constexpr QRect kTemplateCollapse{76, 168, 70, 22};
    static constexpr QRect kTemplateDisplay{5, 7, 141, 109};
    static constexpr QRect kTemplateTickerPlace{82, 145, 37, 8};

    explicit CBaseTemplateDlg(QWidget* parent = nullptr);
    ~CBaseTemplateDlg() override;
    CBaseTemplateDlg(const CBaseTemplateDlg&) = delete;
    CBaseTemplateDlg& operator=(const CBaseTemplateDlg&) = delete;

    // Dialog units to pixels with the base units of the template's 8-point sans-serif font.
    static QRect MapDialogRect(const QRect& dialogUnits);
    static QSize MapDialogSize(const QSize& dialogUnits);

    // --- routing ---
    intptr_t SendMessage(unsigned message, uintptr_t wParam = 0, intptr_t lParam = 0);
    void SendCommand(int commandId);
    const MessageMap& Routes() const { return m_routes; }
    // Makes a menu action send its command id when triggered.
    void BindCommand(QAction* action, int commandId);
    // Puts menu 129's bar along the top: the window grows by the bar's height and everything else
    // moves down with the skin, as a Windows menu sits above the client area.
    void SetMenuBar(QMenuBar* bar);
    QMenuBar* MenuBar() const { return m_menuBar; }

    // Writes every change of the status line to stderr as "wenzo: status: TEXT" (for scripts and
    // end-to-end tests, which cannot read the skinned window's text).
    void SetTraceStatus(bool on) { m_bTraceStatus = on; }
    // See PlayControl::SetBlindReason.
    void SetBlindReason(std::string reason) { m_playControl.SetBlindReason(std::move(reason)); }

    // --- MainDialogView ---
    using CSkinDialog::SetLabelText;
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
    // Hidden placeholder (control 1010) where the news strip goes.
    QWidget& TickerPlace() { return *m_tickerPlace; }
    StatusBarTicker& Ticker() { return *m_ticker; }
    // The same ticker for the news strip's thread, which takes it over once started.
    const std::shared_ptr<StatusBarTicker>& SharedTicker() const { return m_ticker; }
    const std::vector<std::string>& TickerKeywords() const { return m_tickerKeywords; }
    const QIcon& BigIcon() const { return m_hIcon; }
    // The two 16 × 16 icons of the options dialog's sound buttons.
    const QIcon& TestPlayIcon() const { return m_hTestPlayIcon; }
    const QIcon& BrowseIcon() const { return m_hBrowseIcon; }
    // The start-up steps in the order they ran (for tests and diagnostics).
    const std::vector<std::string>& StartupSteps() const { return m_startupSteps; }
    // The start-up sound's file, empty when none was started.
    const std::string& StartupSoundPath() const { return m_startupSoundPath; }

    // The monitoring cycle, the play commands and auto-play. It keeps the window's m_bReady,
    // m_bElapsedEnabled and m_autoPlayStart, so that it runs the same on virtual time in tests.
    PlayControl& Control() { return m_playControl; }

protected:
    bool OnInitDialog() override;
    void OnCommand(int commandId) override;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

    // --- message handlers ---
    bool StartUp();
    intptr_t OnSysCommand(uintptr_t command);
    void OnPaint();
    intptr_t OnQueryDragIcon() const;
    void OnTimer(int id);
    void OnClose();
    intptr_t OnTrayNotify(uintptr_t wParam, intptr_t lParam);

    // --- command handlers (virtual so that a test can watch the routing) ---
    virtual void OnAutoPlay();
    virtual void OnShowHint();
    virtual void OnPlayHint();
    virtual void OnCollapse();
    virtual void OnProgramOptions();
    virtual void OnRequestFeature();
    virtual void OnAbout();
    virtual void OnWebsite();
    virtual void OnBugReport();
    virtual void OnKelu();
    virtual void OnInstructions();
    virtual void OnTrayRestore();
    virtual void OnAppExit();

    // --- work that other modules provide ---
    // Timers 104 to 112: monitoring, auto-play and the solver waits.
    virtual void OnPlayTimer(int id);
    // Timer 103: hide into the tray.
    virtual void OnTrayTimer();
    // The options dialog, run modally; true when it ended with OK (it has written the settings).
    bool RunOptionsDialog();
    virtual void FillTrayIconData();
    virtual void RemoveTrayIcon();
    // The news strip's thread, started with the ticker set up in Ticker().
    virtual void StartTickerThread();

    // Topmost or not from AlwaysOnTop; at start-up a topmost window also comes to the front.
    void ApplyWindowOrder(bool bringToFront);
    void PlayStartupSound();
    void LayOutControls();
    void AdjustForScreenDensity();
    // Client size, fixed: the window is not resizable by the user.
    void SetWindowSize(QSize size);
    // The window's outer size (frame included, where the window system has told us the frame).
    QSize OuterSize() const;

private:
    void BuildRoutes();
    void Step(const char* name) { m_startupSteps.emplace_back(name); }

    Engine m_engine;
    GameScreen m_screen;
    WenzoDisplay m_display;
    PlayControl m_playControl{*this, m_screen, m_engine};
    // What the board display last took from the game screen, so each picture is converted once.
    uint32_t m_nShownBoardPicture = 0;
    Bitmap m_shownBoardPixels;
    std::array<bool, 8> m_shownMarkerPictures{};
    QIcon m_hIcon;
    QIcon m_hTestPlayIcon;
    QIcon m_hBrowseIcon;
    QWidget* m_tickerPlace = nullptr;
    QMenuBar* m_menuBar = nullptr;
    std::shared_ptr<StatusBarTicker> m_ticker = std::make_shared<StatusBarTicker>();
    std::vector<std::string> m_tickerKeywords;
    TrayIcon* m_tray = nullptr;
    std::string m_startupSoundPath;
    MessageMap m_routes;
    QPaintEvent* m_pPaintEvent = nullptr;
    WindowHandle m_hOwnWindow = 0;
    bool m_bInitialised = false;
    bool m_bAutoPlayFace = false;
    bool m_bTraceStatus = false;
    std::vector<std::string> m_startupSteps;
};
