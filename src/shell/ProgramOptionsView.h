#pragma once

#include <string>

// What the options dialog's rules (ProgramOptionsLogic) need from the toolkit's dialog: its
// controls by id (check boxes, the sound file edit, the speed slider, the play time list, the speed
// label) and the two services behind its buttons. A shell's CProgramOptions implements it.
class ProgramOptionsView {
public:
    virtual ~ProgramOptionsView() = default;

    // Data exchange: a check box's state (0 or 1) or an edit's text, read from the control when
    // save is true, else written to it.
    virtual void ExchangeCheck(int id, int& state, bool save) = 0;
    virtual void ExchangeText(int id, std::string& text, bool save) = 0;

    virtual int SliderPosition() const = 0;
    virtual void SetSliderPosition(int position) = 0;
    // The play time list's selection; -1 for none.
    virtual int ListSelection() const = 0;
    virtual void SelectListItem(int index) = 0;
    virtual void EnableOptionControl(int id, bool enable) = 0;
    // The speed group box's caption.
    virtual void SetSpeedLabel(const std::string& text) = 0;

    // Asks for a WAV file: its full path, or empty when the user cancels.
    virtual std::string ChooseSoundFile(const std::string& current) = 0;
    // Plays a sound file asynchronously; a file that cannot be played stays silent.
    virtual void PlayOptionsSound(const std::string& path) = 0;
    // Tells the user that the settings file could not be written.
    virtual void ReportSaveFailure(const std::string& settingsPath) = 0;
};
