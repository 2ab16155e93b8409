#pragma once

#include <QIcon>
#include <QRect>
#include <QSize>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/MainWindowLogic.h"
#include "ui/CSkinDialog.h"
#include "ui/WenzoDisplay.h"

class QAction;
class QMenuBar;
class TrayIcon;

// The companion's main window on Qt: the skinned dialog with the board picture, the four bitmap
// buttons and the status texts. What it does is MainWindowLogic's, shared with every shell; this
// class draws it and turns Qt's events into the Windows messages and command ids the logic routes
// (buttons, menu actions, paint, close, minimise), and SendMessage / SendCommand reach the same
// table from outside.
class CBaseTemplateDlg : public CSkinDialog, public MainWindowLogic {
public:
    explicit CBaseTemplateDlg(QWidget* parent = nullptr);
    ~CBaseTemplateDlg() override;
    CBaseTemplateDlg(const CBaseTemplateDlg&) = delete;
    CBaseTemplateDlg& operator=(const CBaseTemplateDlg&) = delete;

    // --- routing ---
    intptr_t SendMessage(unsigned message, uintptr_t wParam = 0, intptr_t lParam = 0) {
        return HandleMessage(message, wParam, lParam);
    }
    void SendCommand(int commandId) { HandleCommand(commandId); }
    // Makes a menu action send its command id when triggered.
    void BindCommand(QAction* action, int commandId);
    // Puts menu 129's bar along the top: the window grows by the bar's height and everything else
    // moves down with the skin, as a Windows menu sits above the client area.
    void SetMenuBar(QMenuBar* bar);
    QMenuBar* MenuBar() const { return m_menuBar; }

    // Writes every change of the status line to stderr as "wenzo: status: TEXT" (for scripts and
    // end-to-end tests, which cannot read the skinned window's text).
    void SetTraceStatus(bool on);
    // See PlayControl::SetBlindReason.
    void SetBlindReason(std::string reason) { Control().SetBlindReason(std::move(reason)); }

    // --- MainDialogView ---
    using CSkinDialog::SetLabelText;
    bool SetLabelText(int slot, const std::string& text, bool invalidate) override;
    void SetAutoPlayButton(bool on) override;
    bool IsExpanded() const override { return m_bExpanded; }
    void DisplaySetBoard(const std::string& snapshotText) override;
    void DisplaySetHint(const std::vector<int32_t>& actionList) override;
    bool IsOverAutoPlayButton(Point screen) override;

    // --- what the window owns ---
    WenzoDisplay& Display() { return m_display; }
    // Hidden placeholder (control 1010) where the news strip goes.
    QWidget& TickerPlace() { return *m_tickerPlace; }
    const QIcon& BigIcon() const { return m_hIcon; }
    // The two 16 × 16 icons of the options dialog's sound buttons.
    const QIcon& TestPlayIcon() const { return m_hTestPlayIcon; }
    const QIcon& BrowseIcon() const { return m_hBrowseIcon; }

protected:
    bool OnInitDialog() override;
    void OnCommand(int commandId) override;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

    // --- MainWindowView ---
    SkinDialogState& SkinState() override { return *this; }
    void StartSkin() override { CSkinDialog::OnInitDialog(); }
    void SetCollapseButton(bool expanded) override { CSkinDialog::SetCollapseButton(expanded); }
    Size SkinSize() const override { return {Skin().width(), Skin().height()}; }
    void SetWindowIcons() override;
    void AttachDisplay() override;
    void LoadSmallIcons() override;
    void DisplaySetAlwaysHint(bool on) override;
    void SetWindowOrder(bool topmost, bool bringToFront) override;
    bool PlaySoundFile(const std::string& path) override;
    uintptr_t NativeWindowId() override;
    void FillTrayIconData() override;
    void StartTickerThread() override;
    Size ClientSize() const override;
    Rect ControlRect(int id) const override;
    void PlaceControl(int id, const Rect& rect, bool repaint) override;
    void ShowControl(int id, bool show) override;
    void EnableControl(int id, bool enable) override;
    void SetControlText(int id, const std::string& text) override;
    Size OuterSize() const override;
    void SetOuterSize(Size outer) override;
    double DevicePixelRatio() const override;
    void RepaintWindow() override;
    void EndMainDialog() override;
    intptr_t DefaultSysCommand(uintptr_t command) override;
    void OnPaint() override;
    intptr_t OnQueryDragIcon() const override;
    bool RunOptionsDialog() override;
    void OnRequestFeature() override;
    void OnAbout() override;
    void OnWebsite() override;
    void OnBugReport() override;
    void OnKelu() override;
    void OnInstructions() override;
    void HideIntoTray() override;
    intptr_t OnTrayNotify(uintptr_t wParam, intptr_t lParam) override;
    void OnTrayRestore() override;
    void RemoveTrayIcon() override;

private:
    // The widget of a control of template 102.
    QWidget* ControlById(int id) const;
    // Client size, fixed: the window is not resizable by the user.
    void SetWindowSize(QSize size);

    WenzoDisplay m_display;
    // What the board display last took from the game screen, so each picture is converted once.
    uint32_t m_nShownBoardPicture = 0;
    Bitmap m_shownBoardPixels;
    std::array<bool, 8> m_shownMarkerPictures{};
    QIcon m_hIcon;
    QIcon m_hTestPlayIcon;
    QIcon m_hBrowseIcon;
    QWidget* m_tickerPlace = nullptr;
    QMenuBar* m_menuBar = nullptr;
    int m_menuFitWidth = 0;  // the width the menu's titles were last fitted to
    TrayIcon* m_tray = nullptr;
    QPaintEvent* m_pPaintEvent = nullptr;
};
