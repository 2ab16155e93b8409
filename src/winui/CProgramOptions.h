#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "shell/ProgramOptionsLogic.h"
#include "winui/Win32Dialog.h"

// The "Program options" dialog from template 130: ProgramOptionsLogic holds its rules and what OK
// writes; this class reads and writes the Win32 controls and routes their notifications.
class CProgramOptions : public Win32Dialog, public ProgramOptionsLogic {
public:
    // Asks for a WAV file; empty when the user cancels.
    using FileChooser = std::function<std::string(HWND owner, const std::string& current)>;
    using SoundPlayer = std::function<void(const std::string& path)>;

    // The two 16 × 16 icons of the sound buttons (test, browse), owned by the main window.
    CProgramOptions(HICON testIcon = nullptr, HICON browseIcon = nullptr);
    ~CProgramOptions() override = default;

    void SetFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    void SetSoundPlayer(SoundPlayer player) { m_player = std::move(player); }

    // --- ProgramOptionsView ---
    void ExchangeCheck(int id, int& state, bool save) override;
    void ExchangeText(int id, std::string& text, bool save) override;
    int SliderPosition() const override;
    void SetSliderPosition(int position) override;
    int ListSelection() const override;
    void SelectListItem(int index) override;
    void EnableOptionControl(int id, bool enable) override;
    void SetSpeedLabel(const std::string& text) override;
    std::string ChooseSoundFile(const std::string& current) override;
    void PlayOptionsSound(const std::string& path) override;
    void ReportSaveFailure(const std::string& settingsPath) override;

protected:
    BOOL OnInitDialog() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
    void OnOK() override;

private:
    HICON m_hTestIcon;
    HICON m_hBrowseIcon;
    FileChooser m_chooser;
    SoundPlayer m_player;
};
