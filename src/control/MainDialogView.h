#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

// What the play control (monitoring cycle, play commands, auto-play, counters) needs from the main
// window, so that the control logic stays free of the user-interface toolkit and can be driven by
// tests on virtual time. The main window (CBaseTemplateDlg) implements it.
class MainDialogView {
public:
    virtual ~MainDialogView() = default;

    // Text slots of the skinned dialog: 0 status line, 1 elapsed play time, 2 rounds, 3 high score,
    // 4 tokens. False for a slot above 4.
    virtual bool SetLabelText(int slot, const std::string& text, bool invalidate) = 0;
    // AutoPlay/Stop face and the enabling of Show Hint and Play Hint.
    virtual void SetAutoPlayButton(bool on) = 0;
    virtual bool IsExpanded() const = 0;

    // The board picture.
    virtual void DisplaySetBoard(const std::string& snapshotText) = 0;
    virtual void DisplaySetHint(const std::vector<int32_t>& actionList) = 0;

    // Whether a screen point lies on the AutoPlay button (the held-button stop ignores a hold there).
    virtual bool IsOverAutoPlayButton(Point screen) = 0;
};
