#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "winui/Win32Dialog.h"

// The "Program options" dialog (template 130): edits copies of the eight settings and, on OK,
// writes all of them to the settings file. A write that fails is reported and the dialog stays
// open, so nothing looks saved that was not; Cancel and Escape write nothing.
class CProgramOptions : public Win32Dialog {
public:
    enum : int { IDD = 130 };
    enum ControlId : int {
        IDC_SPEED_LABEL = 1001,
        IDC_TEST_SOUND = 1036,
        IDC_BROWSE = 1037,
        IDC_SOUND_FILE = 1040,
        IDC_PLAY_TIME = 1041,
        IDC_PLAY_AGAIN = 1042,
        IDC_ON_TOP = 1043,
        IDC_HINT = 1044,
        IDC_SPEED = 1045,
        IDC_SOUND = 1047,
        IDC_DEFAULT = 1161,
        IDC_TRAY = 1263,
    };

    // Asks for a WAV file; empty when the user cancels.
    using FileChooser = std::function<std::string(HWND owner, const std::string& current)>;
    using SoundPlayer = std::function<void(const std::string& path)>;

    // The two 16 × 16 icons of the sound buttons (test, browse), owned by the main window.
    CProgramOptions(HICON testIcon = nullptr, HICON browseIcon = nullptr);
    ~CProgramOptions() override = default;

    // Writes the eight keys through one CConfig; false when any write failed.
    bool SaveSettings();

    void SetFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    void SetSoundPlayer(SoundPlayer player) { m_player = std::move(player); }

    // "Play Speed        %d"
    static std::string SpeedLabel(int position);

protected:
    BOOL OnInitDialog() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
    void OnOK() override;

private:
    void DoDataExchange(bool saveAndValidate);
    int SliderPosition() const;
    int ListSelection() const;
    void SelectListItem(int index);
    void UpdateSpeedLabel();
    void OnSoundEnabling();
    void OnPlayAgainRule();
    void OnPlayTimeRule();
    void OnTestSound();
    void OnBrowse();
    void OnDefaults();

    HICON m_hTestIcon;
    HICON m_hBrowseIcon;
    int m_nOnTop = 0;
    int m_nHint = 0;
    int m_nTray = 0;
    int m_nPlayAgain = 0;
    int m_nSound = 0;
    std::string m_strSoundFile;
    FileChooser m_chooser;
    SoundPlayer m_player;
};
