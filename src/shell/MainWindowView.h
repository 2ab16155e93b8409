#pragma once

#include <cstdint>
#include <string>

#include "control/MainDialogView.h"
#include "platform/Platform.h"

class SkinDialogState;

// What the main window's shared behaviour (MainWindowLogic) needs a toolkit to do: one shell's
// CBaseTemplateDlg implements it with Qt, another with Win32. Control ids are those of dialog
// template 102 (buttons 1003 to 1006, board picture 1009, ticker place 1010); rectangles are in
// the client area's pixels (what the skin covers).
class MainWindowView : public MainDialogView {
public:
    // --- the skinned dialog ---
    virtual SkinDialogState& SkinState() = 0;
    // The skinned dialog's own start-up: expanded, the four buttons given their first faces.
    virtual void StartSkin() = 0;
    // COLLAPSE or EXPAND faces on button 3, then a repaint.
    virtual void SetCollapseButton(bool expanded) = 0;
    virtual Size SkinSize() const = 0;

    // --- start-up steps ---
    // The window's big and small icon (resource 128).
    virtual void SetWindowIcons() = 0;
    // The board picture over control 1009.
    virtual void AttachDisplay() = 0;
    // The two 16 × 16 icons of the options dialog's sound buttons (resources 133 and 134).
    virtual void LoadSmallIcons() = 0;
    // Whether the board picture blinks its hint mark (the AlwaysHint setting).
    virtual void DisplaySetAlwaysHint(bool on) = 0;
    // Topmost or not, position and size kept; brought to the foreground when asked.
    virtual void SetWindowOrder(bool topmost, bool bringToFront) = 0;
    // Plays a WAV file asynchronously; false when nothing could be started.
    virtual bool PlaySoundFile(const std::string& path) = 0;
    // The toolkit's id of the window, which the platform turns into a WindowHandle.
    virtual uintptr_t NativeWindowId() = 0;
    // The tray icon record (the icon itself is shown only while hidden in the tray).
    virtual void FillTrayIconData() = 0;
    // The news strip's thread, with the ticker set up.
    virtual void StartTickerThread() = 0;

    // --- controls and the window ---
    virtual Size ClientSize() const = 0;
    virtual Rect ControlRect(int id) const = 0;
    virtual void PlaceControl(int id, const Rect& rect, bool repaint) = 0;
    virtual void ShowControl(int id, bool show) = 0;
    virtual void EnableControl(int id, bool enable) = 0;
    virtual void SetControlText(int id, const std::string& text) = 0;
    // The window's outer size (frame included); its top-left corner stays.
    virtual Size OuterSize() const = 0;
    virtual void SetOuterSize(Size outer) = 0;
    // Device pixels to one pixel of the window's own coordinates: above 1 where the toolkit scales
    // the window for the screen itself.
    virtual double DevicePixelRatio() const { return 1.0; }
    virtual void RepaintWindow() = 0;
    // Ends the modal run of the main window (the dialog's cancel).
    virtual void EndMainDialog() = 0;

    // --- messages whose work is the toolkit's ---
    // The system's own handling of a window-menu command (minimise, restore, close …).
    virtual intptr_t DefaultSysCommand(uintptr_t command) = 0;
    virtual void OnPaint() = 0;
    virtual intptr_t OnQueryDragIcon() const = 0;

    // --- commands whose work is the toolkit's or the support library's ---
    // The options dialog, run modally; true when it ended with OK (it has written the settings).
    virtual bool RunOptionsDialog() = 0;
    virtual void OnRequestFeature() = 0;
    virtual void OnAbout() = 0;
    virtual void OnWebsite() = 0;
    virtual void OnBugReport() = 0;
    virtual void OnKelu() = 0;
    virtual void OnInstructions() = 0;

    // --- the tray ---
    // Timer 103: hide the window and show the tray icon.
    virtual void HideIntoTray() = 0;
    // WM_TRAYNOTIFY (wParam the icon id, lParam the mouse message); always answers 0.
    virtual intptr_t OnTrayNotify(uintptr_t wParam, intptr_t lParam) = 0;
    virtual void OnTrayRestore() = 0;
    virtual void RemoveTrayIcon() = 0;
};
