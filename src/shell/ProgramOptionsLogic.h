#pragma once

#include <array>
#include <string>

#include "shell/ProgramOptionsView.h"

// The "Program options" dialog's rules, whatever toolkit shows it: which settings it shows, the
// enabling of the sound controls and the play time list, the defaults, the speed label and what
// OK writes. It edits copies of the eight settings; OK writes all of them to the settings file and
// a failed write is reported (the dialog then stays open, so nothing looks saved that was not);
// Cancel and Escape write nothing. A shell's CProgramOptions derives from it and implements
// ProgramOptionsView; the shell routes its controls' notifications to the handlers below.
class ProgramOptionsLogic : public ProgramOptionsView {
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
        IDOK_BUTTON = 1,
        IDCANCEL_BUTTON = 2,
    };
    static constexpr const char* kTitle = "Program options";
    static constexpr int kSpeedMin = 1;
    static constexpr int kSpeedMax = 10;
    // The play time list's items, index 0 to 6.
    static constexpr std::array<const char*, 7> kPlayTimeItems = {"1 hour",  "2 hour",  "4 hour",    "8 hour",
                                                                  "16 hour", "24 hour", "Never Stop"};

    // "Play Speed        %d"
    static std::string SpeedLabel(int position);

    // The dialog's values from the settings in memory (the toolkit has made its controls first).
    void StartOptions();
    // Writes the eight keys through one CConfig; false (and reported) when any write failed.
    bool SaveSettings();

    // --- the controls' notifications ---
    // The slider moved.
    void UpdateSpeedLabel();
    // Check box 1047: the sound file edit and both sound buttons follow it.
    void OnSoundEnabling();
    // Check box 1042: the play time list follows it; switching it off selects "Never Stop".
    void OnPlayAgainRule();
    // A play time chosen: a limit means playing again.
    void OnPlayTimeRule();
    void OnTestSound();
    void OnBrowse();
    // Button 1161: the default values, shown but not written.
    void OnDefaults();

protected:
    void DoDataExchange(bool saveAndValidate);

    int m_nOnTop = 0;
    int m_nHint = 0;
    int m_nTray = 0;
    int m_nPlayAgain = 0;
    int m_nSound = 0;
    std::string m_strSoundFile;
};
