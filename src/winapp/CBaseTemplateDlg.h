#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/MainWindowLogic.h"
#include "winapp/TrayIcon.h"
#include "winapp/Win32TimerHost.h"
#include "winui/CSkinDialog.h"
#include "winui/WenzoDisplay.h"

class TraceOutput;

// The companion's main window on Windows: dialog template 102 with menu 129, painted from skin 156,
// with the board picture, the four bitmap buttons and the status texts. The window's messages go
// through the shared routing table of MainWindowLogic, which holds the behaviour; this class does
// what it asks with Win32 and GDI.
class CBaseTemplateDlg : public CSkinDialog, public MainWindowLogic {
public:
    CBaseTemplateDlg();
    ~CBaseTemplateDlg() override;

    // Every change of the status line, and the start-up steps once start-up is over, as trace lines.
    void SetTrace(TraceOutput* trace);

    WenzoDisplay& Display() { return m_display; }
    TrayIcon& Tray() { return m_tray; }
    Win32TimerHost& Timers() { return m_timers; }
    HICON BigIcon() const { return m_hIcon; }

    // --- MainDialogView ---
    bool SetLabelText(int slot, const std::string& text, bool invalidate) override;
    void SetAutoPlayButton(bool on) override { CSkinDialog::SetAutoPlayButton(on); }
    bool IsExpanded() const override { return m_bExpanded; }
    void DisplaySetBoard(const std::string& snapshotText) override;
    void DisplaySetHint(const std::vector<int32_t>& actionList) override;
    bool IsOverAutoPlayButton(Point screen) override;

    // --- MainWindowView ---
    SkinDialogState& SkinState() override { return *this; }
    void StartSkin() override { CSkinDialog::OnInitDialog(); }
    void SetCollapseButton(bool expanded) override { CSkinDialog::SetCollapseButton(expanded); }
    Size SkinSize() const override;
    void SetWindowIcons() override;
    void AttachDisplay() override;
    void LoadSmallIcons() override;
    void DisplaySetAlwaysHint(bool on) override { m_display.SetAlwaysHint(on); }
    void SetWindowOrder(bool topmost, bool bringToFront) override;
    bool PlaySoundFile(const std::string& path) override;
    uintptr_t NativeWindowId() override { return reinterpret_cast<uintptr_t>(m_hWnd); }
    void FillTrayIconData() override { m_tray.Fill(m_hWnd, m_hIcon); }
    void StartTickerThread() override;
    Size ClientSize() const override;
    Rect ControlRect(int id) const override;
    void PlaceControl(int id, const Rect& rect, bool repaint) override;
    void ShowControl(int id, bool show) override;
    void EnableControl(int id, bool enable) override;
    void SetControlText(int id, const std::string& text) override;
    Size OuterSize() const override;
    void SetOuterSize(Size outer) override;
    void RepaintWindow() override { InvalidateRect(m_hWnd, nullptr, TRUE); }
    void EndMainDialog() override { EndDialog(IDCANCEL); }
    intptr_t DefaultSysCommand(uintptr_t command) override;
    void OnPaint() override;
    intptr_t OnQueryDragIcon() const override { return reinterpret_cast<intptr_t>(m_hIcon); }
    bool RunOptionsDialog() override;
    void OnRequestFeature() override;
    void OnAbout() override;
    void OnWebsite() override;
    void OnBugReport() override;
    void OnKelu() override;
    void OnInstructions() override;
    void HideIntoTray() override { m_tray.MinimizeToTray(); }
    intptr_t OnTrayNotify(uintptr_t wParam, intptr_t lParam) override { return m_tray.Notify(wParam, lParam); }
    void OnTrayRestore() override { m_tray.Restore(); }
    void RemoveTrayIcon() override { m_tray.Remove(); }

protected:
    BOOL OnInitDialog() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
    // Enter would end the dialog as OK; the main window ends only by close, Escape and Exit.
    void OnOK() override {}
    void OnDestroyed() override;

private:
    // The template laid out with the base units of 8-point MS Sans Serif, whatever font stands in for
    // it here (Wine's is a pixel shorter): the client area is then the skin's 227 × 328 pixels.
    void PlaceFromTemplate();

    WenzoDisplay m_display;
    Win32TimerHost m_timers;
    TrayIcon m_tray;
    HICON m_hIcon = nullptr;
    HICON m_hSmallIcon = nullptr;
    HICON m_hTestPlayIcon = nullptr;
    HICON m_hBrowseIcon = nullptr;
    uint32_t m_nShownBoardPicture = 0;
    std::array<bool, 8> m_shownMarkerPictures{};
    TraceOutput* m_pTrace = nullptr;
    bool m_bTimerHostSet = false;
};
